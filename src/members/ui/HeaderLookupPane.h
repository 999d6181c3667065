#pragma once

#include "members/RecordSearch.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace drav::ui {

// The look-up pane of a document header field: its own search box (SearchText2) and list (SCombos2) of
// areas or members, filled by LoadSearch2 as the text changes. Choosing a line writes its code (the last
// six characters) into the field and the rest, less " - " and the code, into the field's description
// label, then moves the cursor on.
class HeaderLookupPane : public QFrame
{
    Q_OBJECT
public:
    HeaderLookupPane(const DatabasePaths& paths, QString webAddress, QWidget* area);

    // Opens the pane under a field of the document area (the pane's parent) for a kind's header field.
    // nextFocus are the widgets after the field in order; the first visible, enabled and writable one of
    // the first three, else saveButton when enabled, else dateField, takes the cursor after a choice.
    void open(RecordKind kind, HeaderLookupField field, QLineEdit* fieldBox, QLabel* descriptionLabel,
        QList<QWidget*> nextFocus = {}, QWidget* saveButton = nullptr, QWidget* dateField = nullptr);
    void LoadSearch2(const QString& text);
    // Chooses a line of the list (line 0, the count line, is never chosen).
    void choose(int row);
    void closePane();

    QLineEdit* searchBox() const { return m_text; }
    QListWidget* list() const { return m_list; }
    QLabel* placeholder() const { return m_placeholder; }

signals:
    // The warning of a missing library or of a file that cannot be read; the caller shows it.
    void warning(const QString& text);
    void chosen(const QString& code, const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshPlaceholder();

    // The session's paths, read at every use, so a new login or branch is followed.
    const DatabasePaths& m_paths;
    QString m_webAddress;
    QLineEdit* m_text = nullptr;
    QLabel* m_placeholder = nullptr;
    QListWidget* m_list = nullptr;
    RecordKind m_kind = RecordKind::Tra;
    HeaderLookupField m_field = HeaderLookupField::Outlet;
    QPointer<QLineEdit> m_fieldBox;
    QPointer<QLabel> m_description;
    QList<QPointer<QWidget>> m_next;
    QPointer<QWidget> m_save;
    QPointer<QWidget> m_date;
};

} // namespace drav::ui

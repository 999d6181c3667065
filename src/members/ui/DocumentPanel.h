#pragma once

#include "members/RecordSearch.h"

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace drav::ui {

class DocumentList;

// The document area as the search bar opens a document into it: the kind's title, the number field, the
// document's party and date, and the arrow that opens the kind's document list (AllGrid). It only shows;
// adding and editing documents belong to the document screen.
class DocumentPanel : public QFrame
{
    Q_OBJECT
public:
    explicit DocumentPanel(const DatabasePaths& paths, QWidget* parent = nullptr);

    // Shows a document; the list is read again in its default order, with the document's row current, when
    // it next opens.
    void showDocument(RecordKind kind, const QString& number);
    // Shows the document of a number of the current kind (the list's current row moved).
    void displayNumber(const QString& number);
    void setListOpen(bool open);
    // The document screen shown in place of the read-only fields: every document opened here (from the search
    // bar or the list) is shown by it. The panel takes ownership of the screen and keeps only its list.
    using DocumentShower = std::function<void(RecordKind kind, const QString& number)>;
    void setDocumentScreen(QWidget* screen, DocumentShower shower);
    bool listOpen() const;

    RecordKind kind() const { return m_kind; }
    // The number last opened, until another document is opened.
    const QString& lastOpenedNumber() const { return m_lastOpened; }
    QLineEdit* numberField() const { return m_number; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* partyLabel() const { return m_party; }
    QLabel* dateLabel() const { return m_date; }
    QToolButton* listArrow() const { return m_arrow; }
    DocumentList* documentList() const { return m_list; }

signals:
    // The list was closed with Enter or a double-click: the search box takes the cursor.
    void listFinished();
    // A file could not be read (in use, damaged): the message that says so, for the caller to show.
    void warning(const QString& message);

private:
    // The session's paths, read at every use, so a new login or branch is followed.
    const DatabasePaths& m_paths;
    RecordKind m_kind = RecordKind::Tra;
    QString m_lastOpened;
    bool m_listStale = true;
    QLabel* m_title = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_party = nullptr;
    QLabel* m_date = nullptr;
    QToolButton* m_arrow = nullptr;
    DocumentList* m_list = nullptr;
    DocumentShower m_shower;
};

} // namespace drav::ui

#pragma once

#include "members/RecordSearch.h"

#include <QTableView>

namespace drav::ui {

class DocumentListModel;

// The document list (AllGrid): every document of a kind in three columns, number, date ("mm/dd/yyyy")
// and name, by number descending. A click on a heading re-sorts; moving the current row shows that
// document at once; Enter or a double-click hands the cursor back to the search box. A double-click keeps
// the row its first click chose, even when the rows moved under the pointer before the second click.
class DocumentList : public QTableView
{
    Q_OBJECT
public:
    DocumentList(const DatabasePaths& paths, QWidget* parent = nullptr);

    void load(RecordKind kind, DocumentListOrder order = DocumentListOrder::Default);
    RecordKind kind() const { return m_kind; }
    DocumentListOrder order() const { return m_order; }
    int rowCount() const;
    QString number(int row) const;
    QDate date(int row) const;
    // The row of a number; -1 when it is not listed.
    int rowOf(const QString& number) const;
    QString heading(int column) const;
    // Makes the row of a number current (without showing it again); false when the number is not listed.
    bool selectNumber(const QString& number);

signals:
    // The current row moved to a document.
    void documentShown(const QString& number);
    // Enter or a double-click: the list closes and the search box takes the cursor.
    void finished();
    // The list could not be read: what is wrong with the file.
    void failed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The session's paths, read at every use, so a new login or branch is followed.
    const DatabasePaths& m_paths;
    DocumentListModel* m_model = nullptr;
    RecordKind m_kind = RecordKind::Tra;
    DocumentListOrder m_order = DocumentListOrder::Default;
    bool m_quiet = false;
    // The rows and times of the last two presses: a double-click's first and second click.
    QPersistentModelIndex m_earlierPress;
    QPersistentModelIndex m_lastPress;
    quint64 m_earlierPressTime = 0;
    quint64 m_lastPressTime = 0;
};

} // namespace drav::ui

#pragma once

#include "members/RecordSearch.h"

#include <QTableView>

namespace drav::ui {

class DocumentListModel;

// The document list (AllGrid): every document of a kind in three columns, number, date ("mm/dd/yyyy")
// and name, by number descending. A click on a heading re-sorts; moving the current row shows that
// document at once; Enter or a double-click hands the cursor back to the search box.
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

private:
    // The session's paths, read at every use, so a new login or branch is followed.
    const DatabasePaths& m_paths;
    DocumentListModel* m_model = nullptr;
    RecordKind m_kind = RecordKind::Tra;
    DocumentListOrder m_order = DocumentListOrder::Default;
    bool m_quiet = false;
};

} // namespace drav::ui

#pragma once

#include "exchange/ImportedDr.h"
#include "records/RecordKind.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace drav::ui {

// The import buttons of the document header. On a new D.R. at a branch: the lists of the T.R.A.s and S.T.R.s
// the purchasing department sent (" Display Imported TRA Database... ", " Display Imported STR
// Database... "), one of whose rows becomes the new D.R.'s source. On a T.R.A. of the purchasing department:
// the button that copies a submitted D.R.'s lines into it. The pane only shows the rows and says which was
// chosen; the screen fills the header and the exchange core saves.
class ImportedDrPane : public QFrame
{
    Q_OBJECT
public:
    explicit ImportedDrPane(QWidget* parent = nullptr);

    // The two list buttons of a new D.R.; the list stays closed until one is pressed.
    void offerLists();
    // The D.R. copy button of a purchasing T.R.A.
    void offerDrCopy();
    // Hides the pane and its list.
    void withdraw();

    // Fills the list with the imported documents of a kind (Tra or Str) and shows it.
    void showList(RecordKind kind, const QList<exchange::ImportedDocument>& documents);
    void closeList();
    bool listOpen() const;

    QPushButton* traListButton() const { return m_traButton; }
    QPushButton* strListButton() const { return m_strButton; }
    QPushButton* drCopyButton() const { return m_drButton; }
    QPushButton* importButton() const { return m_importButton; }
    QTableWidget* list() const { return m_list; }

signals:
    // A list button: the screen reads that kind's imported documents.
    void listRequested(RecordKind kind);
    // A row chosen by Enter, a double-click or the import button.
    void chosen(RecordKind kind, const exchange::ImportedDocument& document);
    void drCopyRequested();
    // Escape or the close button: the list went away without a choice.
    void listClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);

    RecordKind m_kind = RecordKind::Tra;
    QList<exchange::ImportedDocument> m_documents;
    QPushButton* m_traButton = nullptr;
    QPushButton* m_strButton = nullptr;
    QPushButton* m_drButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QWidget* m_listArea = nullptr;
    QTableWidget* m_list = nullptr;
};

} // namespace drav::ui

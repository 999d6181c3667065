#pragma once

#include "members/MemberRecords.h"

#include <optional>

#include "members/RecordSearch.h"
#include "members/ui/MemberScreenContext.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;

namespace drav::ui {

class DocumentPanel;
class MemberViewPanel;

// The search bar of the main screen: the kind selector (SearchCombo), the search box (SearchText) with
// its placeholder, the result list (SCombos) with its count line and side button, the message strip and
// the option buttons (OptButt 0 to 4: edit, delete, close, add new, cashier). Typing lists the matches at
// once; opening a line shows the member in the member view or the document in the document area.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    enum Option { EditButton = 0, DeleteButton, CloseButton, AddNewButton, CashierButton };

    explicit SearchBar(const MemberScreenContext& context, QWidget* parent = nullptr);
    ~SearchBar() override;

    // Where opened records are shown. Neither is owned.
    void setMemberView(MemberViewPanel* view);
    void setDocumentPanel(DocumentPanel* panel);
    // Opens the cashier screen for a member (menu entry 0 with the member chosen).
    void setCashierOpener(std::function<void(const QString& idNo)> opener)
    {
        m_openCashier = std::move(opener);
    }
    // Opens the adding screen of a document kind.
    void setDocumentAdder(std::function<void(RecordKind)> adder) { m_addDocument = std::move(adder); }

    // Fills the kind selector (only the members with documents off) and selects position 0.
    void LoadSearchCombo(bool documents);
    // Shows or hides the whole bar and empties the search box.
    void ShowSearch(bool show);
    // Chooses a position of the kind selector, as a click on it does.
    void chooseKind(int position);
    int position() const;
    // Fills the result list for the selected kind (the text as typed; it is cleaned first).
    void LoadSearch(const QString& text);
    // Opens a member or a document of the selected kind by its code or number.
    void ExecSearch(const QString& code);
    // Presses an option button (only when it is shown and enabled).
    void pressOption(int button);
    // A key of the main screen's key table that belongs to the search bar; true when it was used.
    bool handleMainKey(int key, Qt::KeyboardModifiers modifiers);
    // Escape on the main screen: closes the result list, else the member view. True when one was closed.
    bool closeOnEscape();
    // Closes the result list (a menu entry is opening).
    void closeList();

    QComboBox* searchCombo() const { return m_combo; }
    QLineEdit* searchText() const { return m_text; }
    QLabel* placeholder() const { return m_placeholder; }
    QListWidget* resultList() const;
    QToolButton* sideButton() const { return m_side; }
    // The list's marker, "R" or "£": any key with Ctrl held while the list is open toggles it.
    QLabel* listMarker() const { return m_listMarker; }
    QToolButton* marker() const { return m_marker; }
    QLabel* messageStrip() const { return m_strip; }
    QToolButton* optionButton(int button) const { return m_buttons.at(button); }
    bool listShown() const;
    // The code or number of the record open now (empty when none).
    const QString& shownCode() const { return m_shownCode; }
    // The side button's highlighted state: opening a member then opens the cashier too.
    void setSideHighlighted(bool highlighted);
    bool sideHighlighted() const { return m_sideHighlighted; }

signals:
    void kindChosen(int position);
    void memberShown(const QString& idNo);
    void documentShown(int position, const QString& number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RecordKind kind() const;
    void textChanged(const QString& text);
    void showList();
    void hideList();
    void selectLine(int row);
    void placeSideButton();
    void openLine(int row, bool withCashier);
    void enterPressed();
    void showMessage(const QString& text);
    void say(const QString& text);
    void setRecordButtonsShown(bool shown);
    void hideRecord();
    void editMember();
    void deleteMember();
    void addNew();
    MemberRecords memberRecords() const;
    // Opens the member entry screen on a member (an empty code: a new one) when the user has the member right;
    // returns the code the screen saved (empty when nothing was saved), nothing when the right is missing.
    std::optional<QString> runMemberForm(const QString& code);
    void openCashier();

    MemberScreenContext m_context;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_placeholder = nullptr;
    QToolButton* m_marker = nullptr;
    QLabel* m_strip = nullptr;
    QTimer* m_stripTimer = nullptr;
    std::array<QToolButton*, 5> m_buttons {};
    QPointer<QListWidget> m_list; // floats in the main window while shown
    QToolButton* m_side = nullptr;
    QLabel* m_listMarker = nullptr;
    QPointer<MemberViewPanel> m_view;
    QPointer<DocumentPanel> m_documents;
    std::function<void(const QString&)> m_openCashier;
    std::function<void(RecordKind)> m_addDocument;
    QString m_shownCode;
    bool m_sideHighlighted = false;
    bool m_onlineEntries = false;
};

} // namespace drav::ui

#pragma once

#include "documents/DocumentOutcome.h"
#include "documents/ui/DocumentScreenContext.h"
#include "documents/ui/PictureView.h"
#include "exchange/ImportedDr.h"
#include "records/DocumentHeader.h"
#include "records/DocumentStore.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <optional>

class QCalendarWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace drav::ui {

class HeaderLookupPane;
class ImportedDrPane;

class LookupGrid;

// The document screen: one T.R.A., D.R., S.T.R. or REP. with its header fields above (one set of fields,
// captioned and shown by the kind), the item grid with its totals below, the item editor over the grid, and
// the column of seven command buttons at the right. Every rule, message and number comes from the
// documents core (DocumentHeaders, ItemLines, DocumentSubmission); the screen shows and forwards.
class DocumentScreen : public QFrame
{
    Q_OBJECT
public:
    enum class Mode { Empty, Viewing, Adding, Editing };
    // The seven command buttons.
    enum Button {
        SaveButton = 0,
        DeleteButton,
        SubmitButton,
        CancelButton,
        AddItemButton,
        RemoveItemButton,
        RemoveAllButton
    };

    explicit DocumentScreen(const DocumentScreenContext& context, QWidget* parent = nullptr);

    // Shows a stored document, read-only until Edit.
    void showDocument(RecordKind kind, const QString& number);
    // Add New ("+" and Ctrl-F6..F9): a cleared header of the kind under the proposed number.
    void addNew(RecordKind kind);
    // A key of the document screen's column of the key table; true when used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses a command button, as a click does.
    void press(Button button);

    Mode mode() const { return m_mode; }
    RecordKind kind() const { return m_kind; }
    QString number() const { return m_number; }
    bool itemEditorOpen() const;

    QLineEdit* numberField() const { return m_fieldNumber; }
    QLineEdit* dateField() const { return m_fieldDate; }
    QLineEdit* sinoField() const { return m_fieldSino; }
    QLineEdit* outletField() const { return m_fieldOutlet; }
    QLineEdit* partyField() const { return m_fieldParty; }
    QLineEdit* remarksField() const { return m_fieldRemarks; }
    QLineEdit* discountField() const { return m_fieldDiscount; }
    QLabel* outletCaption() const { return m_captionOutlet; }
    QLabel* partyCaption() const { return m_captionParty; }
    QLabel* outletName() const { return m_outletName; }
    QLabel* partyName() const { return m_partyName; }
    QLabel* thirdLine() const { return m_thirdLine; }
    QLabel* daysLabel() const { return m_days; }
    QLabel* coverCaption() const { return m_cover; }
    QLabel* lockPicture() const { return m_lock; }
    QLabel* typeBox() const { return m_type; }
    QLabel* uplineBox() const { return m_upline; }
    QPushButton* button(Button b) const { return m_buttons[b]; }
    QTableWidget* itemGrid() const { return m_grid; }
    // The totals under the grid: "Count: " at the left, the QTY, Gross and Net totals under the ends of
    // their columns and the discount line ("Less ...") under the Net total.
    enum Total { CountTotal = 0, QtyTotal, GrossTotal, NetTotal, LessTotal, TotalCount };
    QLabel* totalLabel(Total which) const { return m_totalLabels[which]; }
    // The row height controls and the height of a grid row now.
    QPushButton* increaseRowHeight() const { return m_increaseRows; }
    QPushButton* decreaseRowHeight() const { return m_decreaseRows; }
    int rowHeight() const;
    // The button of the description column on the current row: the trace of its item.
    QToolButton* traceButton() const { return m_traceButton; }

    // The item editor.
    QWidget* itemEditor() const { return m_editor; }
    QLineEdit* itemCodeField() const { return m_itemCode; }
    QLabel* itemNameLabel() const { return m_itemName; }
    QLineEdit* priceCodeField() const { return m_priceCode; }
    QLineEdit* unitPriceField() const { return m_unitPrice; }
    QLabel* priceDescLabel() const { return m_priceDesc; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* lineDiscountField() const { return m_lineDiscount; }
    QLabel* grossLabel() const { return m_gross; }
    QLabel* netLabel() const { return m_net; }
    QLabel* stockPane() const { return m_stock; }
    QLabel* memberInfo() const { return m_memberInfo; }
    QPushButton* saveLineButton() const { return m_saveLine; }
    // The item look-up list (double-click on the code) and its type filters ("ALL ITEMS", "01", "02", "04",
    // "03").
    QTableWidget* itemList() const { return m_items; }
    LookupGrid* itemLookup() const { return m_itemLookup; }
    QPushButton* typeFilter(int index) const { return m_filters[index]; }
    // The item's prices valid on the document's date, shown while the price code has the cursor.
    QTableWidget* priceList() const { return m_prices; }
    // The list look-up of the outlet and the second party (Insert on the field).
    HeaderLookupPane* lookUpPane() const { return m_lookUp; }
    // The member's picture of a T.R.A. or REP. (or the signature after a right click), and its enlarged
    // view while one is open.
    QLabel* memberPicture() const { return m_picture; }
    bool showingSignature() const { return m_showingSignature; }
    PictureView* pictureView() const { return m_pictureView; }
    // The calendar of the date box (Insert or the arrow beside it) and the arrows beside the date, the outlet
    // and the second party.
    QCalendarWidget* calendar() const { return m_calendar; }
    bool calendarOpen() const;
    QToolButton* dateArrow() const { return m_dateArrow; }
    QToolButton* outletArrow() const { return m_outletArrow; }
    QToolButton* partyArrow() const { return m_partyArrow; }
    // "Look-Up", or the quantity each scanned code is saved with.
    QLabel* lookUpLabel() const { return m_lookUpLabel; }
    // The import lists of a new D.R. and the D.R. copy of a purchasing T.R.A.
    ImportedDrPane* importPane() const { return m_importPane; }
    // The two information lines: the member's status and the encoder's.
    QLabel* memberStatusLine() const { return m_info1; }
    QLabel* encoderStatusLine() const { return m_info2; }

signals:
    // Cancel while adding with no document before it: the screen closes.
    void closeRequested();
    // The arrow beside the number: the kind's document list opens or closes.
    void listRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader(QGridLayout* layout);
    void buildButtons(QVBoxLayout* column);
    void buildItemEditor();
    void buildTotals(QVBoxLayout* column);
    void showTotals(const QStringList& lines);
    void placeTotals();
    void setRowHeightSteps(int steps);
    void placeTraceButton();
    void traceCurrentRow();
    void applyKind();
    void setMode(Mode mode);
    void updateButtons();
    void loadHeader(const DocumentHeader& header);
    void loadLines();
    void clearFields();
    void refreshDays();
    void lookUpOutlet();
    void lookUpParty();
    void leaveDate();
    QString picturePath(const QString& code, bool signature) const;
    void showPicture(const QString& code, bool signature);
    void enlargePicture();
    void openCalendar();
    void closeCalendar();
    void chooseDate(QDate date);
    // A click on the member's name of a T.R.A. or REP.: the member's I.O.U. balance by item type.
    void showIouBreakdown();
    void leaveDiscount();
    // The check of a field being left (look-ups, padding, number formats).
    void leaveField(QLineEdit* edit);
    // Insert on the outlet or the second party: the list of outlets or members to choose from.
    void openLookUp(QLineEdit* field);
    QList<QWidget*> headerChain() const;
    void moveInHeader(QWidget* from, int step);

    void editOrSave();
    void save();
    void cancel();
    void deleteDocument();
    void submit();
    void addItem();
    void removeItem();
    void removeAll();

    // The item editor in the header's place, or the header back.
    void setEditorShown(bool shown);
    void openItemEditor(const QString& code = {});
    void closeItemEditor();
    void leaveItemCode();
    void leavePriceCode();
    void leaveLineNumber(QLineEdit* field, DocumentField which);
    void recomputeLine();
    void showStock();
    void saveLine();
    void openDiscountEditor();
    // Scanning: the code read is saved at once with its first price and the scanning quantity.
    void saveScanned();
    void showPriceList();
    void showItemList(const QString& typeCode);
    void chooseItem(int row);
    void choosePrice(int row);
    QList<QWidget*> editorChain() const;
    void moveInEditor(QWidget* from, int step);

    // Shows a refusal or a confirmation through the prompter; the cursor goes to the field named.
    void report(const DocumentOutcome& outcome);
    void focusField(std::optional<DocumentField> field);
    bool rightsAllow();
    QString stockOutlet() const;
    // The outlet the login detected, else the one adopted from the first save of this login.
    QString autoOutlet() const;
    QString loginKey() const;

    // The import pane: which offer fits the kind and state, the chosen list, a chosen row, the D.R. copy.
    void updateImportPane();
    void showImportedList(RecordKind kind);
    void chooseImported(RecordKind kind, const exchange::ImportedDocument& document);
    void copyDrLines();

    const DocumentScreenContext& m_context;
    RecordKind m_kind = RecordKind::Tra;
    Mode m_mode = Mode::Empty;
    QString m_number;
    std::optional<DocumentHeader> m_header;
    QString m_beforeAdding; // the number shown before Add New, for Cancel
    // The outlet saved first when the login detected none, and the login (branch and year) it stands for.
    QString m_adoptedOutlet;
    QString m_adoptedFor;
    // Remembered since login: the last date typed and the last party of each kind.
    QString m_lastDate;
    QString m_lastTraMember;
    QString m_lastRepMember;
    QString m_lastDrSource;
    QString m_lastStrOutlet;
    // The T.R.A. fields the header shows but the entry takes from the selector.
    QString m_traType;
    QString m_uplineCode;
    QString m_time;
    QString m_itemType;
    // The codes whose names the header shows, so that leaving a field unchanged does not look it up again.
    std::optional<QString> m_outletLookedUp;
    std::optional<QString> m_partyLookedUp;
    bool m_itemKnown = false;
    int m_scanQuantity = 0; // 0: normal entry ("Look-Up")

    QLabel* m_title = nullptr;
    QLabel* m_cover = nullptr;
    QLabel* m_days = nullptr;
    QLabel* m_lock = nullptr;
    QLabel* m_info1 = nullptr;
    QLabel* m_info2 = nullptr;
    QLabel* m_info1Caption = nullptr;
    QWidget* m_headerArea = nullptr;
    QLabel* m_captionNumber = nullptr;
    QLabel* m_captionSino = nullptr;
    QLabel* m_captionOutlet = nullptr;
    QLabel* m_captionParty = nullptr;
    QLabel* m_captionThird = nullptr;
    QLabel* m_captionRemarks = nullptr;
    QLabel* m_captionDiscount = nullptr;
    QLabel* m_captionTime = nullptr;
    QLineEdit* m_fieldNumber = nullptr;
    QLineEdit* m_fieldDate = nullptr;
    QLineEdit* m_fieldSino = nullptr;
    QLineEdit* m_fieldOutlet = nullptr;
    QLineEdit* m_fieldParty = nullptr;
    QLineEdit* m_fieldRemarks = nullptr;
    QLineEdit* m_fieldDiscount = nullptr;
    QLabel* m_timeValue = nullptr;
    QLabel* m_outletName = nullptr;
    QLabel* m_partyName = nullptr;
    QLabel* m_thirdLine = nullptr;
    QLabel* m_encoder = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_upline = nullptr;
    QPushButton* m_buttons[7] = {};
    QTableWidget* m_grid = nullptr;
    std::optional<LineColumn> m_gridOrder; // the heading clicked, for the document shown
    int m_rowSteps = 1; // quarter inches
    QToolButton* m_traceButton = nullptr;
    QWidget* m_totalsStrip = nullptr;
    QLabel* m_totalLabels[TotalCount] = {};
    QPushButton* m_increaseRows = nullptr;
    QPushButton* m_decreaseRows = nullptr;

    HeaderLookupPane* m_lookUp = nullptr;
    QLabel* m_picture = nullptr;
    QImage m_pictureImage;
    QString m_pictureCode;
    bool m_showingSignature = false;
    QPointer<PictureView> m_pictureView;
    QFrame* m_calendarFrame = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QToolButton* m_dateArrow = nullptr;
    QToolButton* m_outletArrow = nullptr;
    QToolButton* m_partyArrow = nullptr;
    QTableWidget* m_prices = nullptr;
    LookupGrid* m_itemLookup = nullptr;
    QTableWidget* m_items = nullptr; // the look-up's table
    QString m_itemFilter; // the type code of the list's filter; empty for every item
    QPushButton* m_filters[5] = {};
    QFrame* m_editor = nullptr;
    QScrollArea* m_editorArea = nullptr; // around the editor
    QLabel* m_editorTitle = nullptr;
    QLabel* m_lookUpLabel = nullptr;
    QLineEdit* m_itemCode = nullptr;
    QLabel* m_itemName = nullptr;
    QLineEdit* m_priceCode = nullptr;
    QLineEdit* m_unitPrice = nullptr;
    QLabel* m_priceDesc = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_lineDiscount = nullptr;
    QLabel* m_gross = nullptr;
    QLabel* m_net = nullptr;
    QLabel* m_stock = nullptr;
    QLabel* m_memberInfo = nullptr;
    QPushButton* m_saveLine = nullptr;
    QPushButton* m_closeEditor = nullptr;
    ImportedDrPane* m_importPane = nullptr;
    // The imported document a new D.R. was filled from (kind Tra or Str and its number).
    std::optional<std::pair<RecordKind, QString>> m_importedFrom;
};

} // namespace drav::ui

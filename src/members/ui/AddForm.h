#pragma once

#include "foundation/ui/FormWindow.h"
#include "members/MemberEntry.h"
#include "members/MemberLookupLists.h"
#include "members/ui/MemberScreenContext.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <optional>

class QCalendarWidget;
class QGridLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace drav::ui {

class LookupGrid;

// The member entry screen, adding a member ("Add New Member Record") or changing one ("Record of: ..."):
// twenty fields in tab order on the first page, five more on the second, the picture and the signature
// with their commands. The keys, look-ups and toggles follow memberscreen's rules; F2 hands the fields to
// MemberRecords, which checks and stores them in one transaction.
class AddForm : public FormWindow
{
    Q_OBJECT
public:
    // idNo is the member being changed; empty for adding.
    AddForm(const MemberScreenContext& context, const QString& idNo = {}, QWidget* parent = nullptr);

    bool adding() const { return m_idNo.isEmpty(); }
    // The code that was saved (empty when nothing was): the main screen shows that member after closing.
    const QString& savedCode() const { return m_saved; }

    // F2, F3, F4.
    void save();
    void editPicture(bool signature);
    // Pastes the clipboard's picture into the picture or the signature (the small paste buttons).
    void pasteFromClipboard(bool signature);
    // Insert or Space on a field that has a look-up.
    void openLookup(MemberField field);
    // Enter on the upline field: the second page with the cursor on "Other Information 1".
    void showSecondPage();
    void showFirstPage();

    QLineEdit* field(MemberField field) const;
    QLineEdit* secondPageField(int index) const; // 0..3 "Other Information", 4 "Group Report Name"
    QStackedWidget* pages() const { return m_pages; }
    LookupGrid* lookupGrid() const { return m_grid; }
    QCalendarWidget* calendar() const { return m_calendar; }
    QLabel* ageLabel() const { return m_age; }
    QLabel* lockLabel() const { return m_lock; }
    QLabel* pictureLabel() const { return m_picture; }
    QLabel* signatureLabel() const { return m_signature; }
    QToolButton* saveButton() const { return m_saveButton; }
    QToolButton* pictureButton() const { return m_pictureButton; }
    QToolButton* signatureButton() const { return m_signatureButton; }
    // The small arrow beside a list look-up field (status, outlet, upline); nullptr for other fields.
    QToolButton* lookupArrow(MemberField field) const { return m_lookupArrows.value(field); }
    bool pictureIsDefault() const { return m_pictureDefault; }
    // The fields as they stand, as saving reads them.
    MemberEntry entry() const;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QWidget* buildFirstPage();
    void addField(QGridLayout* grid, MemberField field);
    QWidget* buildSecondPage();
    QLayout* buildPictureColumn();
    void buildLookups();
    void PutInfos();
    void fieldKey(MemberField field, QKeyEvent* key, bool& handled);
    void focusField(MemberField field);
    void closeLookups();
    void chooseLookupRow(int row);
    void chooseDate(const QDate& date);
    void refreshAge();
    void setPicture(const QImage& image, bool isDefault);
    void setSignature(const QImage& image, bool isDefault);
    void refreshCaptions();
    std::optional<MemberField> fieldOf(QObject* object) const;

    MemberScreenContext m_context;
    QString m_idNo;
    QString m_saved;
    QString m_statCode;
    QList<QLineEdit*> m_fields;
    QList<QLineEdit*> m_second;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_age = nullptr;
    QLabel* m_lock = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_signature = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_pictureButton = nullptr;
    QToolButton* m_signatureButton = nullptr;
    QToolButton* m_pastePicture = nullptr;
    QToolButton* m_pasteSignature = nullptr;
    QMap<MemberField, QToolButton*> m_lookupArrows;
    LookupGrid* m_grid = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QLabel* m_calendarHint = nullptr;
    std::optional<MemberField> m_lookupField;
    std::optional<MemberLookup> m_lookupList;
    QList<LookupRow> m_lookupRows;
    QImage m_pictureImage;
    QImage m_signatureImage;
    bool m_pictureDefault = true;
    bool m_signatureDefault = true;
    PictureChange m_pictureChange;
    PictureChange m_signatureChange;
};

} // namespace drav::ui

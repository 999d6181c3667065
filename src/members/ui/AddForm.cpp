/*
 * Shows the member entry window, for adding a member or, as adding() decides, for editing the one
 * named by idNo. The constructor builds two stacked pages of line edits, a picture column and two
 * floating look-ups: a LookupGrid for lists and a framed calendar for dates. PutInfos then fills
 * them from a new entry or the stored record. Keys and focus changes of every edit pass through
 * eventFilter, which routes them to fieldKey, the look-ups and the date formats. entry() reads the
 * widgets back together with the pending picture changes, and save hands that entry to
 * MemberRecords, closing the window only when the outcome is done.
 */
#include "members/ui/AddForm.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "members/MemberAge.h"
#include "members/MemberLookups.h"
#include "members/MemberPictures.h"
#include "members/MemberRecords.h"
#include "members/MemberScreen.h"
#include "members/ui/LookupGrid.h"
#include "members/ui/MemberEntryFields.h"
#include "members/ui/MemberImages.h"
#include "session/Session.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace ms = memberscreen;

namespace {

// Pictures are read from the server layout's pictures folder of the session's active branch.
QString picturesFolderOf(const Session& session)
{
    return paths::ServerLayout(session.paths.serverFolder).picturesFolder(session.activeBranch);
}

// Shows the text as a plain message with the Prompter's default buttons; the answer is not used.
void say(Prompter& prompter, const QString& text)
{
    Prompter::Message message;
    message.text = text;
    prompter.showMessage(message);
}

// The fields' narrowest width, so that both columns and the pictures fit a small screen.
constexpr int FieldMinimumWidth = 130;

// Only status, outlet and upline open a list and get an arrow; the toggles and the calendar do
// not.
bool isListLookup(MemberField field)
{
    const ms::Lookup kind = ms::lookupOf(field);
    return kind == ms::Lookup::StatusList || kind == ms::Lookup::OutletList || kind == ms::Lookup::UplineList;
}

// The arrow's tooltip names the list and the keys that open it from the field.
QString lookupArrowTip(MemberField field)
{
    // A field that is neither status nor outlet gets the upline tip; only list fields are given
    // arrows.
    switch (ms::lookupOf(field)) {
    case ms::Lookup::StatusList:
        return QStringLiteral(" Choose the Status from the list = SPACE or INSERT... ");
    case ms::Lookup::OutletList:
        return QStringLiteral(" Choose the Outlet from the list of areas = SPACE or INSERT... ");
    default:
        return QStringLiteral(" Choose the Upline from the list of members = SPACE or INSERT... ");
    }
}

// Command buttons never take the focus, so clicking one leaves the focus in the field being
// edited.
QToolButton* commandButton(const QString& text, const char* name)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(150);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

AddForm::AddForm(const MemberScreenContext& context, const QString& idNo, QWidget* parent)
    : FormWindow(QStringLiteral("AddForm"), context.settings, context.prompter, parent)
    , m_context(context)
    , m_idNo(idNo)
{
    setObjectName(QStringLiteral("AddForm"));
    // buildScreen must run first: PutInfos writes into the edits, the picture labels, the lock and
    // m_age that it creates.
    buildScreen();
    PutInfos();
}

void AddForm::buildScreen()
{
    auto* body = new QHBoxLayout;
    contentLayout()->addLayout(body);

    m_pages = new QStackedWidget;
    m_pages->addWidget(buildFirstPage());
    m_pages->addWidget(buildSecondPage());
    body->addWidget(m_pages, 1);
    body->addLayout(buildPictureColumn());
    buildLookups();

    // The tab order follows the field index on each page; the two pages are not chained to each
    // other.
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields[i - 1], m_fields[i]);
    for (int i = 1; i < m_second.size(); ++i)
        setTabOrder(m_second[i - 1], m_second[i]);
    resize(1020, 560);
}

QWidget* AddForm::buildFirstPage()
{
    auto* first = new QWidget;
    auto* grid = new QGridLayout(first);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // MemberField values 0 to FieldCount - 1 are the first page's fields in tab order, so
    // m_fields[i] is the edit of MemberField(i). field, fieldOf and entry rely on this.
    for (int i = 0; i < ms::FieldCount; ++i)
        addField(grid, MemberField(i));
    grid->setColumnMinimumWidth(2, 16);
    return first;
}

void AddForm::addField(QGridLayout* grid, MemberField f)
{
    const int i = int(f);
    auto* label = new QLabel(ms::fieldLabel(f));
    followColour(label);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("Field%1").arg(i));
    edit->setMaxLength(ms::fieldWidth(f));
    // Narrow enough for both columns and the pictures on a small screen; they widen with the screen.
    edit->setMinimumWidth(FieldMinimumWidth);
    // Locked fields are read-only, so nothing can be typed into them; fieldKey and openLookup set
    // their text instead.
    edit->setReadOnly(ms::isLocked(f));
    label->setBuddy(edit);
    // The form filters every field's events, so keys and focus changes reach eventFilter before
    // the edit sees them.
    edit->installEventFilter(this);
    m_fields << edit;
    // Two columns of ten fields: the person on the left, the account on the right.
    const int column = i < 10 ? 0 : 3;
    // For example, field 13 goes to row 3 of the right-hand columns 3 and 4. Column 2 is the
    // spacer whose width buildFirstPage sets.
    const int row = i < 10 ? i : i - 10;
    grid->addWidget(label, row, column);
    if (isListLookup(f)) {
        // The list look-ups also open from a small arrow beside their field.
        auto* arrow = new QToolButton;
        arrow->setObjectName(QStringLiteral("LookupArrow%1").arg(i));
        arrow->setText(QStringLiteral("\u25BC"));
        arrow->setToolTip(lookupArrowTip(f));
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setCursor(Qt::PointingHandCursor);
        // A click is ignored while the window slides. Otherwise the field is focused first, as the
        // keys would leave it, and then its list opens.
        connect(arrow, &QToolButton::clicked, this, [this, f] {
            if (isSliding())
                return;
            focusField(f);
            openLookup(f);
        });
        m_lookupArrows.insert(f, arrow);
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(edit, 1);
        box->addWidget(arrow);
        grid->addLayout(box, row, column + 1);
    } else if (f == MemberField::BirthDate) {
        m_age = new QLabel;
        m_age->setObjectName(QStringLiteral("Age"));
        m_age->setIndent(4);
        followColour(m_age);
        auto* ageCaption = new QLabel(QStringLiteral("Age:"));
        followColour(ageCaption);
        auto* ageBox = new QHBoxLayout;
        ageBox->addWidget(edit);
        ageBox->addWidget(ageCaption);
        ageBox->addWidget(m_age);
        grid->addLayout(ageBox, row, column + 1);
    } else {
        grid->addWidget(edit, row, column + 1);
    }
    connect(edit, &QLineEdit::textEdited, this, [this, f, edit](const QString& text) {
        // Phone numbers and amounts keep only the characters they accept.
        QString kept;
        for (const QChar c : text)
            if (ms::acceptsCharacter(f, c))
                kept += c;
        // setText does not emit textEdited, so rewriting the text here does not run this handler
        // again.
        if (kept != text) {
            // The cursor moves back by the number of characters dropped. Typing "x" after "12"
            // gives text "12x", cursor 3; kept is "12", so the cursor goes to 3 - 1 = 2. qMax
            // keeps it from going below zero.
            const int cursor = edit->cursorPosition() - int(text.size() - kept.size());
            edit->setText(kept);
            edit->setCursorPosition(qMax(0, cursor));
        }
    });
}

QWidget* AddForm::buildSecondPage()
{
    auto* second = new QWidget;
    auto* secondGrid = new QGridLayout(second);
    const QStringList secondLabels = { QStringLiteral("Other Information 1"),
        QStringLiteral("Other Information 2"), QStringLiteral("Other Information 3"),
        QStringLiteral("Other Information 4"), QStringLiteral("Group Report Name") };
    // Each second-page edit takes up to SecondPageWidth characters. secondLabels must hold
    // SecondPageFields entries, one label per row.
    for (int i = 0; i < ms::SecondPageFields; ++i) {
        auto* label = new QLabel(secondLabels[i]);
        followColour(label);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Other%1").arg(i));
        edit->setMaxLength(ms::SecondPageWidth);
        edit->setMinimumWidth(2 * FieldMinimumWidth);
        edit->installEventFilter(this);
        m_second << edit;
        secondGrid->addWidget(label, i, 0);
        secondGrid->addWidget(edit, i, 1);
    }
    auto* back = new QLabel(QStringLiteral("ESC = Back to the first page"));
    followColour(back);
    secondGrid->addWidget(back, ms::SecondPageFields, 1);
    // The stretch row below the hint keeps the five fields at the top of the page.
    secondGrid->setRowStretch(ms::SecondPageFields + 1, 1);
    return second;
}

QLayout* AddForm::buildPictureColumn()
{
    auto* side = new QVBoxLayout;
    auto* pictureRow = new QHBoxLayout;
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Picture"));
    // The picture and signature labels have fixed sizes; setPicture and setSignature scale each
    // image to fit them.
    m_picture->setFixedSize(memberimages::PictureSize);
    m_picture->setFrameShape(QFrame::Box);
    m_pastePicture = new QToolButton;
    m_pastePicture->setObjectName(QStringLiteral("PastePicture"));
    m_pastePicture->setText(QStringLiteral("Paste"));
    m_pastePicture->setToolTip(QStringLiteral(" Paste Image from Clipboard... "));
    m_pastePicture->setFocusPolicy(Qt::NoFocus);
    pictureRow->addWidget(m_picture);
    pictureRow->addWidget(m_pastePicture, 0, Qt::AlignTop);
    side->addLayout(pictureRow);
    auto* signatureRow = new QHBoxLayout;
    m_signature = new QLabel;
    m_signature->setObjectName(QStringLiteral("Signature"));
    m_signature->setFixedSize(memberimages::SignatureSize);
    m_signature->setFrameShape(QFrame::Box);
    m_pasteSignature = new QToolButton;
    m_pasteSignature->setObjectName(QStringLiteral("PasteSignature"));
    m_pasteSignature->setText(QStringLiteral("Paste"));
    m_pasteSignature->setToolTip(QStringLiteral(" Paste Image from Clipboard... "));
    m_pasteSignature->setFocusPolicy(Qt::NoFocus);
    signatureRow->addWidget(m_signature);
    signatureRow->addWidget(m_pasteSignature, 0, Qt::AlignTop);
    side->addLayout(signatureRow);
    // The save caption depends on adding() and is set once here. The picture captions start as for
    // no picture, and refreshCaptions updates them.
    m_saveButton
        = commandButton(adding() ? QStringLiteral("Save = F2") : QStringLiteral("Update = F2"), "Save");
    m_pictureButton = commandButton(ms::pictureCaption(false), "PictureCommand");
    m_signatureButton = commandButton(ms::signatureCaption(false), "SignatureCommand");
    side->addWidget(m_saveButton);
    side->addWidget(m_pictureButton);
    side->addWidget(m_signatureButton);
    // The lock mark stays hidden unless PutInfos finds the edited member named on a T.R.A.
    m_lock = new QLabel;
    m_lock->setObjectName(QStringLiteral("Lock"));
    m_lock->setPixmap(QPixmap::fromImage(memberimages::lockPicture()));
    m_lock->setToolTip(QStringLiteral("This member is named on a T.R.A."));
    m_lock->hide();
    side->addWidget(m_lock, 0, Qt::AlignLeft);
    side->addStretch();

    // The command buttons take the same paths as F2, F3 and F4 in eventFilter. The paste buttons
    // skip the F3/F4 question and paste at once.
    connect(m_saveButton, &QToolButton::clicked, this, &AddForm::save);
    connect(m_pictureButton, &QToolButton::clicked, this, [this] { editPicture(false); });
    connect(m_signatureButton, &QToolButton::clicked, this, [this] { editPicture(true); });
    connect(m_pastePicture, &QToolButton::clicked, this, [this] { pasteFromClipboard(false); });
    connect(m_pasteSignature, &QToolButton::clicked, this, [this] { pasteFromClipboard(true); });
    return side;
}

void AddForm::buildLookups()
{
    // The look-ups float over the fields.
    m_grid = new LookupGrid(this);
    m_grid->hide();
    connect(m_grid, &LookupGrid::chosen, this, &AddForm::chooseLookupRow);
    // closeLookups clears m_lookupField, so it is read first to return the focus to the field the
    // list was opened from.
    connect(m_grid, &LookupGrid::closed, this, [this] {
        const auto field = m_lookupField;
        closeLookups();
        if (field)
            focusField(*field);
    });

    // The frame is the calendar's parent, and openLookup, closeLookups, reject and eventFilter
    // reach it through m_calendar->parentWidget().
    auto* calendarFrame = new QFrame(this);
    calendarFrame->setObjectName(QStringLiteral("CalendarFrame"));
    calendarFrame->setFrameShape(QFrame::Box);
    calendarFrame->setAutoFillBackground(true);
    auto* calendarLayout = new QVBoxLayout(calendarFrame);
    calendarLayout->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget;
    m_calendar->setGridVisible(true);
    m_calendarHint = new QLabel(QStringLiteral("Double-Click or Enter to Select    |    ESC to Cancel"));
    calendarLayout->addWidget(m_calendar);
    calendarLayout->addWidget(m_calendarHint);
    calendarFrame->hide();
    // QCalendarWidget emits activated on a double-click or Enter, the two ways the hint names; a
    // single click only moves the selection.
    connect(m_calendar, &QCalendarWidget::activated, this, &AddForm::chooseDate);
}

void AddForm::PutInfos()
{
    const Session& session = m_context.session;
    const QDate today = m_context.clock.today();
    // The new-member entry is the starting point in both modes, so an edit whose record fails to
    // load shows these defaults.
    MemberEntry e = MemberEntry::forNewMember(today);
    QString sex = e.sex;
    if (!adding()) {
        MemberRecords records(
            session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts);
        std::optional<MemberRecord> record;
        // A read failure is shown and the form stays open with the defaults. The lock stays hidden
        // if the load throws before it is set.
        try {
            record = records.load(m_idNo);
            m_lock->setVisible(memberNamedOnTra(session.paths.transactionDatabase, m_idNo));
        } catch (const DbError& error) {
            say(m_context.prompter, error.message());
        }
        if (record) {
            e = MemberEntry::fromRecord(*record);
            // The sex comes from the record itself and chooses the silhouette below when there is
            // no picture file.
            sex = record->sex;
            // Without the extension the birth date is unknown, so the field is left blank and
            // refreshAge shows no age.
            if (!record->hasExtension)
                e.birthDate.clear();
        }
    }
    m_statCode = e.statCode;
    // entryText maps each field to its MemberEntry member; entry() writes back through the same
    // map.
    for (int i = 0; i < ms::FieldCount; ++i)
        m_fields[i]->setText(e.*entryText(MemberField(i)));
    for (int i = 0; i < m_second.size(); ++i)
        m_second[i]->setText(secondPageText(e, i));
    setTitle(ms::title(adding(), e.lastName, e.firstName, e.middleName));

    const MemberPictures pictures(picturesFolderOf(session));
    QImage picture;
    QImage signature;
    if (!adding()) {
        if (pictures.hasPicture(m_idNo))
            picture.load(pictures.picturePath(m_idNo));
        if (pictures.hasSignature(m_idNo))
            signature.load(pictures.signaturePath(m_idNo));
    }
    // A missing or unreadable file leaves the image null, so the silhouette or blank signature is
    // shown and marked as default, which sets the captions.
    setPicture(picture.isNull() ? memberimages::silhouetteFor(sex) : picture, picture.isNull());
    setSignature(signature.isNull() ? memberimages::blankSignature() : signature, signature.isNull());
    // Loading is not a change, so saving without touching the pictures keeps the stored files as
    // they are.
    m_pictureChange = PictureChange::keep();
    m_signatureChange = PictureChange::keep();
    refreshAge();
    m_pages->setCurrentIndex(0);
    m_fields[0]->setFocus();
}

QLineEdit* AddForm::field(MemberField f) const
{
    const int i = int(f);
    // Values outside the first page give null, which focusField checks before using the edit.
    return i >= 0 && i < m_fields.size() ? m_fields[i] : nullptr;
}

QLineEdit* AddForm::secondPageField(int index) const
{
    // QList::value gives null for an index outside the second page.
    return m_second.value(index);
}

MemberEntry AddForm::entry() const
{
    MemberEntry e;
    for (int i = 0; i < ms::FieldCount; ++i)
        e.*entryText(MemberField(i)) = m_fields[i]->text();
    // The status chosen from the list keeps its code while the description stands.
    e.statCode = field(MemberField::Status)->text().trimmed().isEmpty() ? QString() : m_statCode;
    for (int i = 0; i < m_second.size(); ++i)
        secondPageText(e, i) = m_second[i]->text();
    // The pending picture actions travel with the entry. They stay Keep unless F3, F4 or a paste
    // changed them.
    e.picture = m_pictureChange;
    e.signature = m_signatureChange;
    return e;
}

void AddForm::save()
{
    closeLookups();
    // The dates are shown as they will be stored.
    const QDate today = m_context.clock.today();
    for (const MemberField f : { MemberField::BirthDate, MemberField::DateRegistered, MemberField::DateCI })
        field(f)->setText(ms::shownDate(field(f)->text(), today));
    refreshAge();

    MemberRecords records(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts);
    const MemberEntry e = entry();
    MemberOutcome outcome;
    try {
        // Adding saves a new member; editing updates the one loaded by m_idNo.
        outcome = adding() ? records.SaveNewMembers(e) : records.UpdateOldMembers(m_idNo, e);
    } catch (const DbError& error) {
        // Nothing was written: the save ran in one transaction.
        say(m_context.prompter, QStringLiteral("The member could not be saved.\n") + error.message());
        return;
    }
    // On success the saved ID is kept, so reject no longer asks the cancel question. Each warning
    // is shown in turn, and the window then closes as accepted.
    if (outcome.done()) {
        m_saved = outcome.idNo;
        for (const QString& warning : outcome.warnings)
            say(m_context.prompter, warning);
        accept();
        return;
    }
    if (!outcome.message.isEmpty())
        say(m_context.prompter, outcome.message);
    // A refused save may name the field at fault. OtherInformation opens the second page; any
    // other field is focused on the first page.
    if (outcome.field) {
        if (*outcome.field == MemberField::OtherInformation) {
            showSecondPage();
        } else {
            showFirstPage();
            focusField(*outcome.field);
        }
    }
}

void AddForm::editPicture(bool signature)
{
    closeLookups();
    Prompter::Message question;
    question.text = ms::pictureQuestion(signature);
    // Yes pastes from the clipboard, No puts the default image back as a Clear, and any other
    // answer, Cancel included, changes nothing.
    question.buttons = 3;
    question.caption1 = QStringLiteral("&YES");
    question.caption2 = QStringLiteral("&NO");
    question.caption3 = QStringLiteral("&CANCEL");
    const int answer = m_context.prompter.showMessage(question);
    if (answer == 1) {
        pasteFromClipboard(signature);
    } else if (answer == 2) {
        if (signature) {
            setSignature(memberimages::blankSignature(), true);
            m_signatureChange = PictureChange::clear();
        } else {
            // The silhouette follows the sex now in the field, not the one the record was loaded
            // with.
            setPicture(memberimages::silhouetteFor(field(MemberField::Sex)->text()), true);
            m_pictureChange = PictureChange::clear();
        }
    }
}

void AddForm::pasteFromClipboard(bool signature)
{
    const QImage image = QApplication::clipboard()->image();
    // A clipboard without an image leaves the shown picture and its pending change untouched.
    if (image.isNull()) {
        say(m_context.prompter, ms::noClipboardImageMessage());
        return;
    }
    if (signature) {
        setSignature(image, false);
        m_signatureChange = PictureChange::replace(image);
    } else {
        setPicture(image, false);
        m_pictureChange = PictureChange::replace(image);
    }
}

void AddForm::setPicture(const QImage& image, bool isDefault)
{
    // m_pictureImage keeps the full image; only the shown pixmap is scaled to PictureSize, keeping
    // its proportions.
    m_pictureImage = image;
    m_pictureDefault = isDefault;
    m_picture->setPixmap(QPixmap::fromImage(
        image.scaled(memberimages::PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    refreshCaptions();
}

void AddForm::setSignature(const QImage& image, bool isDefault)
{
    m_signatureImage = image;
    m_signatureDefault = isDefault;
    m_signature->setPixmap(QPixmap::fromImage(
        image.scaled(memberimages::SignatureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    refreshCaptions();
}

void AddForm::refreshCaptions()
{
    // A default image gives the "Add" caption, a pasted or stored one the "Edit" caption.
    if (m_pictureButton)
        m_pictureButton->setText(ms::pictureCaption(!m_pictureDefault));
    if (m_signatureButton)
        m_signatureButton->setText(ms::signatureCaption(!m_signatureDefault));
}

void AddForm::refreshAge()
{
    const QString birth = field(MemberField::BirthDate)->text();
    const QDate today = m_context.clock.today();
    // The age is counted from the date as it would be stored, so a date typed as "mm/dd/yyyy" or
    // with points already shows an age; a blank field shows none.
    m_age->setText(birth.trimmed().isEmpty() ? QString() : GetAge(ms::normalisedDate(birth, today), today));
}

void AddForm::focusField(MemberField f)
{
    if (QLineEdit* edit = field(f)) {
        edit->setFocus();
        // The whole text is selected, so typing replaces it.
        edit->selectAll();
    }
}

void AddForm::showSecondPage()
{
    closeLookups();
    m_pages->setCurrentIndex(1);
    m_second[0]->setFocus();
}

void AddForm::showFirstPage()
{
    // Only switches the page; callers choose which field to focus.
    m_pages->setCurrentIndex(0);
}

void AddForm::openLookup(MemberField f)
{
    // Any open look-up is closed first, so at most one shows and m_lookupField names its field.
    closeLookups();
    QLineEdit* edit = field(f);
    const QDate today = m_context.clock.today();
    switch (ms::lookupOf(f)) {
    case ms::Lookup::None:
        return;
    // A default silhouette follows the new sex; a pasted or stored picture is left as it is.
    case ms::Lookup::SexToggle: {
        const QString sex = ms::toggledSex(edit->text());
        edit->setText(sex);
        if (m_pictureDefault)
            setPicture(memberimages::silhouetteFor(sex), true);
        edit->selectAll();
        return;
    }
    case ms::Lookup::ActiveToggle:
        edit->setText(ms::toggledActive(edit->text()));
        edit->selectAll();
        return;
    case ms::Lookup::Calendar: {
        m_lookupField = f;
        auto* frame = m_calendar->parentWidget();
        m_calendar->setSelectedDate(ms::normalisedDate(edit->text(), today));
        frame->adjustSize();
        // The frame is placed under the field and pulled left and up to stay inside the form. A
        // field at x 900 in a form 1020 wide, with a frame 300 wide, gives x = min(900, 720) =
        // 720.
        const QPoint below = edit->mapTo(this, QPoint(0, edit->height()));
        frame->move(qMin(below.x(), qMax(0, width() - frame->width())),
            qMin(below.y(), qMax(0, height() - frame->height())));
        frame->show();
        frame->raise();
        // The focus leaves the date field here while the frame is visible, so eventFilter leaves
        // its typed form alone.
        m_calendar->setFocus();
        return;
    }
    case ms::Lookup::StatusList:
    case ms::Lookup::OutletList:
    case ms::Lookup::UplineList:
        break;
    }
    // Status and outlet pick their own lists; any other list field here is the upline.
    const MemberLookup list = f == MemberField::Status ? MemberLookup::Status
        : f == MemberField::Outlet                     ? MemberLookup::Outlet
                                                       : MemberLookup::Upline;
    const QString web = m_context.settings.companyWebAddress();
    const LookupRows found = memberLookupRows(m_context.session.paths, list, {}, web);
    // When memberLookupRows returns a warning, the warning is shown and no look-up opens.
    if (found.warning) {
        say(m_context.prompter, *found.warning);
        return;
    }
    auto asLines = [](const QList<LookupRow>& rows) {
        QList<QStringList> lines;
        for (const LookupRow& r : rows)
            lines.append({ r.name, r.code });
        return lines;
    };
    m_lookupField = f;
    m_lookupList = list;
    // m_lookupRows holds the rows in the grid's order, so a chosen row index maps straight back to
    // its LookupRow.
    m_lookupRows = found.rows;
    // A click on a heading queries the rows again in the order asked for and replaces
    // m_lookupRows, so indexes still match after sorting.
    m_grid->setSorter([this, list, web, asLines](int column, bool descending) {
        m_lookupRows = memberLookupRows(m_context.session.paths, list, { column, descending }, web).rows;
        return asLines(m_lookupRows);
    });
    m_grid->setRows(memberLookupCaptions(list), asLines(found.rows));
    // The grid is at least 440 wide, or the field's width plus 120 when that is wider, and 280
    // high. It is placed under the field, clamped like the calendar.
    m_grid->resize(qMax(edit->width() + 120, 440), 280);
    const QPoint below = edit->mapTo(this, QPoint(0, edit->height()));
    m_grid->move(qMin(below.x(), qMax(0, width() - m_grid->width())),
        qMin(below.y(), qMax(0, height() - m_grid->height())));
    m_grid->show();
    m_grid->raise();
    m_grid->table()->setFocus();
}

void AddForm::chooseLookupRow(int row)
{
    // A choice is ignored when no list is open or the row is outside the current rows.
    if (!m_lookupField || !m_lookupList || row < 0 || row >= m_lookupRows.size())
        return;
    const MemberField f = *m_lookupField;
    const LookupRow chosen = m_lookupRows[row];
    field(f)->setText(memberLookupFieldText(*m_lookupList, chosen));
    // Only status keeps the chosen code, because its field shows the description; entry() saves
    // that code while the field is not blank.
    if (*m_lookupList == MemberLookup::Status)
        m_statCode = chosen.code;
    closeLookups();
    // After a choice the focus moves to the next field, as Enter would move it.
    focusField(ms::nextField(f));
}

void AddForm::chooseDate(const QDate& date)
{
    if (!m_lookupField)
        return;
    const MemberField f = *m_lookupField;
    // The chosen date is written in its long shown form. The field gets its "mm/dd/yyyy" form
    // again only when it next takes the focus.
    field(f)->setText(formatDate(date, patterns::longDate));
    closeLookups();
    if (f == MemberField::BirthDate)
        refreshAge();
    focusField(ms::nextField(f));
}

void AddForm::closeLookups()
{
    // Both look-ups are hidden and the field and list cleared, so a late signal from either is
    // ignored by chooseLookupRow and chooseDate.
    m_grid->hide();
    m_calendar->parentWidget()->hide();
    m_lookupField.reset();
    m_lookupList.reset();
}

void AddForm::reject()
{
    // Escape closes the innermost thing first: the second page, the calendar, the look-up list.
    if (m_pages->currentIndex() == 1) {
        // Escape on the second page returns to Upline, the last field of the first page.
        showFirstPage();
        focusField(MemberField::Upline);
        return;
    }
    if (m_calendar->parentWidget()->isVisible() || m_grid->isVisible()) {
        const auto f = m_lookupField;
        closeLookups();
        if (f)
            focusField(*f);
        return;
    }
    // Only an unsaved addition with a name typed asks the question; an edit or an already saved
    // addition closes at once. No is the focused button, and any answer but Yes keeps the window
    // open.
    if (adding() && m_saved.isEmpty() && ms::cancelNeedsQuestion(entry())) {
        Prompter::Message question;
        question.text = ms::cancelQuestion();
        question.buttons = 2;
        question.caption1 = QStringLiteral("&YES");
        question.caption2 = QStringLiteral("&NO");
        question.focused = 2;
        if (m_context.prompter.showMessage(question) != 1)
            return;
    }
    FormWindow::reject();
}

std::optional<MemberField> AddForm::fieldOf(QObject* object) const
{
    // A linear search over the first page's edits; second-page edits and any other object give
    // nothing.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i] == object)
            return MemberField(i);
    return std::nullopt;
}

bool AddForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Date fields swap forms on focus changes. While the calendar is open, leaving the field
        // keeps its typed form, and chooseDate writes the result instead.
        if (const auto f = fieldOf(watched); f && ms::isDateField(*f)) {
            QLineEdit* edit = field(*f);
            const QDate today = m_context.clock.today();
            // A date is typed as "mm/dd/yyyy" and shown as "mmmm d, yyyy".
            if (event->type() == QEvent::FocusIn)
                edit->setText(ms::editedDate(edit->text()));
            else if (!m_calendar->parentWidget()->isVisible())
                edit->setText(ms::shownDate(edit->text(), today));
            if (*f == MemberField::BirthDate)
                refreshAge();
        } else if (event->type() == QEvent::FocusOut) {
            // Every typed text is cleaned as its box is left.
            auto* edit = qobject_cast<QLineEdit*>(watched);
            // Only the form's own editable boxes are cleaned. Locked fields are skipped, and date
            // fields were handled above instead.
            if (edit && !edit->isReadOnly() && (fieldOf(watched) || m_second.contains(edit))) {
                const QString cleaned = CleanText(edit->text());
                if (cleaned != edit->text())
                    edit->setText(cleaned);
            }
        }
        // After this handling, focus events are passed on to the base filter.
        return FormWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return FormWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // While the window slides, keys go to the base filter untouched.
    if (isSliding())
        return FormWindow::eventFilter(watched, event);
    // F2, F3, F4 and Escape work from every filtered edit on either page.
    switch (key->key()) {
    case Qt::Key_F2:
        save();
        return true;
    case Qt::Key_F3:
        editPicture(false);
        return true;
    case Qt::Key_F4:
        editPicture(true);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        break;
    }
    if (const auto f = fieldOf(watched)) {
        bool handled = false;
        fieldKey(*f, key, handled);
        if (handled)
            return true;
    } else if (const int i = int(m_second.indexOf(static_cast<QLineEdit*>(watched))); i >= 0) {
        const int count = int(m_second.size());
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down) {
            m_second[(i + 1) % count]->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            m_second[(i + count - 1) % count]->setFocus();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void AddForm::fieldKey(MemberField f, QKeyEvent* key, bool& handled)
{
    // handled starts true so that each key case can simply return; only keys that fall through to
    // the end are given back.
    handled = true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on Upline, the last field, opens the second page; Down there wraps to the first
        // field.
        if (f == MemberField::Upline)
            showSecondPage();
        else
            focusField(ms::nextField(f));
        return;
    case Qt::Key_Down:
        focusField(ms::nextField(f));
        return;
    case Qt::Key_Up:
        focusField(ms::previousField(f));
        return;
    case Qt::Key_Insert:
        // Insert is taken on every field, but it opens a look-up only where one exists.
        if (ms::insertOpensLookup(f))
            openLookup(f);
        return;
    case Qt::Key_Space:
        // Space opens the look-up only where spaceOpensLookup allows; elsewhere it falls through
        // to the locked-field check or is typed.
        if (ms::spaceOpensLookup(f)) {
            openLookup(f);
            return;
        }
        break;
    default:
        break;
    }
    // A printable key without Ctrl or Alt on a locked field is always taken. A recognised letter
    // sets the text, and any key then selects the whole text, so nothing is ever typed into the
    // field.
    if (ms::isLocked(f) && !key->text().isEmpty() && key->text().at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit* edit = field(f);
        if (const auto text = ms::lockedFieldLetter(f, key->text())) {
            edit->setText(*text);
            if (f == MemberField::Sex && m_pictureDefault)
                setPicture(memberimages::silhouetteFor(*text), true);
        }
        edit->selectAll();
        return;
    }
    // Other keys go back to the base filter and then to the edit.
    handled = false;
}

} // namespace drav::ui

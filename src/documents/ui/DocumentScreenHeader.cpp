// The document screen's header: its fields, look-ups, calendar, member picture and I.O.U. breakdown.
#include "documents/DocumentHeaders.h"
#include "documents/DocumentSubmission.h"
#include "documents/ItemLines.h"
#include "documents/LookupDescription.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "documents/ui/PictureView.h"
#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "members/MemberCodes.h"
#include "members/MemberNames.h"
#include "members/MemberPictures.h"
#include "members/ui/HeaderLookupPane.h"
#include "session/Session.h"

#include <QCalendarWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace docscreen;

void DocumentScreen::buildHeader(QGridLayout* g)
{
    m_captionNumber = new QLabel;
    // The number box is read-only. Its arrow only emits listRequested for the owner to open or
    // close the document list.
    m_fieldNumber = field(QStringLiteral("Nums"), 6);
    m_fieldNumber->setReadOnly(true);
    auto* arrow = new QToolButton;
    arrow->setObjectName(QStringLiteral("ListArrow"));
    arrow->setText(QStringLiteral("\u25BC"));
    arrow->setToolTip(QStringLiteral("Open or close the document list"));
    connect(arrow, &QToolButton::clicked, this, &DocumentScreen::listRequested);
    m_fieldDate = field(QStringLiteral("DateField"), 20, DateCharacters);
    m_captionTime = new QLabel(QStringLiteral("Time"));
    m_timeValue = valueLabel(QStringLiteral("TimeValue"));
    m_captionSino = new QLabel(QStringLiteral("&S.I. No."));
    m_fieldSino = field(QStringLiteral("SinoField"), 10);
    m_captionOutlet = new QLabel;
    m_fieldOutlet = field(QStringLiteral("OutletField"), 6, DigitsAndSeparators);
    m_outletName = valueLabel(QStringLiteral("OutletName"));
    m_captionParty = new QLabel;
    m_fieldParty = field(QStringLiteral("PartyField"), 7, DigitsAndSeparators + QStringLiteral("$"));
    m_partyName = valueLabel(QStringLiteral("PartyName"));
    // Installing the screen as event filter routes the party name's events to
    // DocumentScreen::eventFilter. The picture and the count total use the same route.
    m_partyName->installEventFilter(this);
    m_captionThird = new QLabel;
    m_thirdLine = valueLabel(QStringLiteral("ThirdLine"));
    m_encoder = valueLabel(QStringLiteral("Encoder"));
    m_captionRemarks = new QLabel(QStringLiteral("&Remarks"));
    m_fieldRemarks = field(QStringLiteral("RemarksField"), 250);
    m_captionDiscount = new QLabel(QStringLiteral("% Dis&count"));
    m_fieldDiscount = field(QStringLiteral("DiscountField"), 6, DigitsAndSeparators);
    m_status = valueLabel(QStringLiteral("StatusBox"));
    m_type = valueLabel(QStringLiteral("TypeBox"));
    m_upline = valueLabel(QStringLiteral("UplineBox"));
    m_captionSino->setBuddy(m_fieldSino);
    m_captionRemarks->setBuddy(m_fieldRemarks);
    m_captionDiscount->setBuddy(m_fieldDiscount);
    auto* dateCaption = new QLabel(QStringLiteral("&Date"));
    dateCaption->setBuddy(m_fieldDate);

    m_dateArrow = lookUpArrow(QStringLiteral("DateArrow"));
    m_outletArrow = lookUpArrow(QStringLiteral("OutletArrow"));
    m_partyArrow = lookUpArrow(QStringLiteral("PartyArrow"));
    connect(m_dateArrow, &QToolButton::clicked, this, &DocumentScreen::openCalendar);
    connect(m_outletArrow, &QToolButton::clicked, this, [this] { openLookUp(m_fieldOutlet); });
    connect(m_partyArrow, &QToolButton::clicked, this, [this] { openLookUp(m_fieldParty); });

    // The rows are: number, date and time; S.I. No. and encoder; outlet; party; third line;
    // remarks; then discount with status, type and upline. The picture takes column 6 across all
    // of them.
    int row = 0;
    g->addWidget(m_captionNumber, row, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_fieldNumber);
    numberRow->addWidget(arrow);
    numberRow->addStretch(1);
    g->addLayout(numberRow, row, 1);
    g->addWidget(dateCaption, row, 2);
    g->addLayout(withArrow(m_fieldDate, m_dateArrow), row, 3);
    g->addWidget(m_captionTime, row, 4);
    g->addWidget(m_timeValue, row, 5);
    ++row;
    g->addWidget(m_captionSino, row, 0);
    g->addWidget(m_fieldSino, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Encoder")), row, 2);
    g->addWidget(m_encoder, row, 3, 1, 3);
    ++row;
    g->addWidget(m_captionOutlet, row, 0);
    g->addLayout(withArrow(m_fieldOutlet, m_outletArrow), row, 1);
    g->addWidget(m_outletName, row, 2, 1, 4);
    ++row;
    g->addWidget(m_captionParty, row, 0);
    g->addLayout(withArrow(m_fieldParty, m_partyArrow), row, 1);
    g->addWidget(m_partyName, row, 2, 1, 4);
    ++row;
    g->addWidget(m_captionThird, row, 0);
    g->addWidget(m_thirdLine, row, 1, 1, 5);
    ++row;
    g->addWidget(m_captionRemarks, row, 0);
    g->addWidget(m_fieldRemarks, row, 1, 1, 5);
    ++row;
    g->addWidget(m_captionDiscount, row, 0);
    g->addWidget(m_fieldDiscount, row, 1);
    auto* small = new QHBoxLayout;
    small->addWidget(m_status);
    small->addWidget(m_type);
    small->addWidget(m_upline, 1);
    g->addLayout(small, row, 2, 1, 4);
    // The member's picture (T.R.A., REP.): a click enlarges it, a right click shows the signature instead.
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("MemberPicture"));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(110, 130);
    m_picture->setToolTip(QStringLiteral(
        " Click to Enlarge Current Picture.... Right- Click to Toggle Picture or Signature... "));
    m_picture->installEventFilter(this);
    g->addWidget(m_picture, 0, 6, row + 1, 1, Qt::AlignTop);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    m_fieldNumber->setMaximumWidth(90);
    m_fieldOutlet->setMaximumWidth(90);
    m_fieldParty->setMaximumWidth(90);
    m_fieldSino->setMaximumWidth(120);
    m_fieldDiscount->setMaximumWidth(90);
    m_status->setMinimumWidth(30);
    m_type->setMinimumWidth(50);
    // The captions wrap ("Outlet (Failed to Auto-Detect, ...)" is long) and the boxes keep room for what
    // they hold: with the chat pane and the icon list beside it the screen is narrow, and a long caption
    // must not squeeze the number and the date to a few letters.
    for (QLabel* caption :
        { m_captionNumber, m_captionSino, m_captionOutlet, m_captionParty, m_captionThird })
        caption->setWordWrap(true);
    // The minimum widths are measured in the date field's font: seven digits for the code boxes
    // and a long written date for the date box, each with 12 px of margin.
    const QFontMetrics metrics(m_fieldDate->font());
    for (QLineEdit* box : { m_fieldNumber, m_fieldOutlet, m_fieldParty, m_fieldDiscount })
        box->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_fieldDate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("September 30, 2026")) + 12);
}

void DocumentScreen::loadHeader(const DocumentHeader& h)
{
    const Session& session = m_context.session;
    m_fieldNumber->setText(h.number);
    m_fieldDate->setText(formatDate(h.date, patterns::longDate));
    m_fieldOutlet->setText(h.outletCode);
    m_outletName->setText(h.outletName);
    m_fieldParty->setText(h.partyCode);
    m_partyName->setText(h.partyName);
    // The names come with the document; they are looked up again only when a code is changed.
    m_outletLookedUp = h.outletCode;
    m_partyLookedUp = h.partyCode;
    // Only a T.R.A. or a REP. shows the party's picture. Other kinds clear the frame.
    showPicture(m_kind == RecordKind::Tra || m_kind == RecordKind::Rep ? h.partyCode : QString(), false);
    QString recDesc = h.recDesc;
    // Trailing 0xBA and '*' characters are stripped from the encoder line only. The Submit caption
    // further down still gets the full recDesc.
    while (recDesc.endsWith(QChar(0xBA)) || recDesc.endsWith(QLatin1Char('*')))
        recDesc.chop(1);
    m_encoder->setText(h.recCode + QStringLiteral("   ") + recDesc);
    m_info2->setText(session.encoderStatus);
    m_fieldSino->setText(h.sino);
    m_fieldRemarks->setText(h.remarks);
    m_fieldDiscount->setText(formatNumber(h.discount, QStringLiteral("##0.00")));
    m_traType = h.traType;
    m_uplineCode = h.upCode;
    m_time = formatTime(h.time, patterns::stampTime);
    m_timeValue->setText(m_time);
    // Only the last character of the status code is shown.
    m_status->setText(h.statCode.right(1));
    m_type->setText(h.traType);
    m_upline->setText(h.upCode + QStringLiteral(" ") + h.upDesc);
    m_info1->clear();
    // The third line depends on the kind. A T.R.A. shows the member's address, a REP. shows the
    // I.O.U. balance (both add the member's status), and any other kind shows the active branch. A
    // look-up error leaves the fields already set.
    try {
        if (m_kind == RecordKind::Tra) {
            m_thirdLine->setText(h.address);
            m_info1->setText(
                LookupDescription(session.paths, h.partyCode, LookupKind::Member, MemberColumn::StatDesc)
                    .value_or(QString()));
        } else if (m_kind == RecordKind::Rep) {
            m_thirdLine->setText(amount(DocumentHeaders(
                session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                            .iouBalance(h.partyCode)));
            m_info1->setText(
                LookupDescription(session.paths, h.partyCode, LookupKind::Member, MemberColumn::StatDesc)
                    .value_or(QString()));
        } else {
            m_thirdLine->setText(session.activeBranch);
        }
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_buttons[SubmitButton]->setText(DocumentSubmission::commandCaption(h.recDesc));
    // The lock mark shows only for a submitted document.
    m_lock->setVisible(h.submitted());
    refreshDays();
}

void DocumentScreen::clearFields()
{
    const Session& session = m_context.session;
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->clear();
    for (QLabel* l : { m_outletName, m_partyName, m_thirdLine, m_status, m_type, m_upline, m_info1, m_info2 })
        l->clear();
    // A new document keeps the last date entered or chosen, rather than today.
    m_fieldDate->setText(m_lastDate);
    m_fieldDiscount->setText(QStringLiteral("0.00"));
    m_encoder->setText(session.nameCode + QStringLiteral("   ") + session.encoderName);
    m_info2->setText(session.encoderStatus);
    m_time = formatTime(m_context.clock.now().time(), patterns::stampTime);
    m_timeValue->setText(m_time);
    m_traType.clear();
    m_uplineCode.clear();
    switch (m_kind) {
    case RecordKind::Tra:
        m_fieldOutlet->setText(autoOutlet());
        m_fieldParty->setText(m_lastTraMember);
        break;
    case RecordKind::Dr:
        m_fieldOutlet->setText(autoOutlet());
        m_fieldParty->setText(m_lastDrSource);
        break;
    case RecordKind::Str:
        // An S.T.R. swaps the defaults: the detected outlet goes in the party field and the last
        // S.T.R. outlet goes in the outlet field.
        m_fieldParty->setText(autoOutlet());
        m_fieldOutlet->setText(m_lastStrOutlet);
        break;
    default:
        m_fieldOutlet->setText(autoOutlet());
        m_fieldParty->setText(m_lastRepMember);
        break;
    }
    m_lock->hide();
    m_grid->setRowCount(0);
    showTotals(DocumentTotals().lines());
    // Forgetting the last look-ups forces both calls below to fetch names for the default codes.
    m_outletLookedUp.reset();
    m_partyLookedUp.reset();
    lookUpOutlet();
    lookUpParty();
    m_days->setText(QStringLiteral("Days To Due: None"));
}

void DocumentScreen::refreshDays()
{
    const std::optional<QDate> date = parseUserDate(m_fieldDate->text());
    if (!date) {
        m_days->setText(QStringLiteral("Days To Due: None"));
        return;
    }
    // A date five days ahead gives "Days To Effect: 5 day(s)". A date two days back gives "Days
    // Lapsed To Date: 2 day(s)". Today itself counts as lapsed, with 0 days.
    const qint64 days = m_context.clock.today().daysTo(*date);
    m_days->setText((days <= 0 ? QStringLiteral("Days Lapsed To Date: ") : QStringLiteral("Days To Effect: "))
        + formatNumber(double(qAbs(days)), patterns::count) + QStringLiteral(" day(s)"));
}

void DocumentScreen::lookUpOutlet()
{
    // The padded code is written back to the field. The look-up is skipped when the code equals
    // the last one looked up, so leaving the field again costs nothing.
    const QString code = padMemberCode(m_fieldOutlet->text());
    m_fieldOutlet->setText(code);
    if (m_outletLookedUp && *m_outletLookedUp == code)
        return;
    m_outletLookedUp = code;
    try {
        m_outletName->setText(
            LookupDescription(m_context.session.paths, code, LookupKind::Area).value_or(QString()));
    } catch (const DbError& error) {
        // After an error the code is forgotten, so the next leave tries again.
        m_outletName->clear();
        m_outletLookedUp.reset();
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

void DocumentScreen::lookUpParty()
{
    const QString code = padMemberCode(m_fieldParty->text());
    m_fieldParty->setText(code);
    if (m_partyLookedUp && *m_partyLookedUp == code)
        return;
    m_partyLookedUp = code;
    PartyDetails party;
    try {
        party = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                    .partyDetails(m_kind, code);
    } catch (const DbError& error) {
        // On an error the default PartyDetails is shown below and the code is forgotten, so the
        // next call retries.
        m_partyLookedUp.reset();
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_partyName->setText(party.name);
    // D.R. and S.T.R. show only the branch. A REP. shows status, I.O.U. balance and picture. A
    // T.R.A., and any other kind, also shows the address, the status code's last character and the
    // first upline.
    switch (m_kind) {
    case RecordKind::Dr:
    case RecordKind::Str:
        m_thirdLine->setText(m_context.session.activeBranch);
        return;
    case RecordKind::Rep:
        m_info1->setText(party.statDesc);
        m_thirdLine->setText(party.iouBalance ? amount(*party.iouBalance) + QStringLiteral(" ") : QString());
        showPicture(party.found() ? code : QString(), false);
        return;
    default:
        break;
    }
    m_info1->setText(party.statDesc);
    m_thirdLine->setText(party.address);
    showPicture(party.found() ? code : QString(), false);
    m_status->setText(party.statCode.right(1));
    // The member's first upline is proposed.
    m_uplineCode = party.upline ? party.upline->code : QString();
    m_upline->setText(party.upline ? m_uplineCode + QStringLiteral(" ")
                + uplineDisplayName(party.upline->lastName, party.upline->firstName, party.upline->middleName)
                                   : QString());
}

QString DocumentScreen::picturePath(const QString& code, bool signature) const
{
    // An empty code gives an empty path. Otherwise the folder comes from the server folder and the
    // active branch.
    if (code.isEmpty())
        return {};
    const MemberPictures pictures(paths::ServerLayout(m_context.session.paths.serverFolder)
                                      .picturesFolder(m_context.session.activeBranch));
    return signature ? pictures.signaturePath(code) : pictures.picturePath(code);
}

void DocumentScreen::showPicture(const QString& code, bool signature)
{
    // The code and the signature flag are kept so the picture or signature can be toggled later.
    m_pictureCode = code;
    m_showingSignature = signature;
    // A member without a picture file shows an empty frame.
    m_pictureImage = QImage();
    const QString path = picturePath(code, signature);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_pictureImage.load(path);
    if (m_pictureImage.isNull()) {
        m_picture->clear();
        return;
    }
    // The image is scaled into the frame's contents, keeping its aspect ratio. The full-size copy
    // stays in m_pictureImage for enlargePicture.
    m_picture->setPixmap(QPixmap::fromImage(m_pictureImage.scaled(
        m_picture->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DocumentScreen::enlargePicture()
{
    if (m_pictureImage.isNull())
        return;
    // Only one enlarged view is open at a time: the earlier one is closed first, and each view
    // deletes itself when closed.
    if (m_pictureView)
        m_pictureView->close();
    auto* view = new PictureView(m_pictureImage, window()->contentsRect().size(), this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    m_pictureView = view;
    view->show();
}

void DocumentScreen::leaveDate()
{
    const std::optional<QDate> date = parseUserDate(m_fieldDate->text());
    // Unparseable text becomes today's date. The formatted text is kept as m_lastDate, which
    // clearFields puts into the next new document.
    const QDate shown = date ? *date : m_context.clock.today();
    m_fieldDate->setText(formatDate(shown, patterns::longDate));
    m_lastDate = m_fieldDate->text();
    refreshDays();
}

void DocumentScreen::openCalendar()
{
    // The calendar opens only when the date can be edited.
    if (m_fieldDate->isReadOnly() || !m_fieldDate->isEnabled())
        return;
    m_calendar->setSelectedDate(parseUserDate(m_fieldDate->text()).value_or(m_context.clock.today()));
    m_calendarFrame->adjustSize();
    const QPoint below = m_fieldDate->mapTo(this, QPoint(0, m_fieldDate->height()));
    // The frame opens just below the date field, moved left or up when needed to stay inside the
    // screen, but never past the screen's top-left corner.
    m_calendarFrame->move(qMin(below.x(), qMax(0, width() - m_calendarFrame->width())),
        qMin(below.y(), qMax(0, height() - m_calendarFrame->height())));
    m_calendarFrame->show();
    m_calendarFrame->raise();
    m_calendar->setFocus();
}

void DocumentScreen::closeCalendar()
{
    m_calendarFrame->hide();
    m_fieldDate->setFocus();
}

void DocumentScreen::chooseDate(QDate date)
{
    m_calendarFrame->hide();
    m_fieldDate->setText(formatDate(date, patterns::longDate));
    m_lastDate = m_fieldDate->text();
    refreshDays();
    m_fieldDate->setFocus();
    // After a date is picked, focus goes on to the next field of the header chain, as Enter would.
    moveInHeader(m_fieldDate, 1);
}

bool DocumentScreen::calendarOpen() const
{
    return m_calendarFrame->isVisible();
}

void DocumentScreen::leaveDiscount()
{
    // DocumentHeaders::headerDiscountText decides the normalized text of the header discount.
    m_fieldDiscount->setText(DocumentHeaders::headerDiscountText(m_fieldDiscount->text()));
}

QList<QWidget*> DocumentScreen::headerChain() const
{
    QList<QWidget*> chain;
    // The chain keeps this fixed order and holds only fields that are visible within the screen,
    // editable and enabled. So the order follows the kind and the mode.
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        if (f->isVisibleTo(const_cast<DocumentScreen*>(this)) && !f->isReadOnly() && f->isEnabled())
            chain << f;
    return chain;
}

void DocumentScreen::moveInHeader(QWidget* from, int step)
{
    const QList<QWidget*> chain = headerChain();
    const int at = int(chain.indexOf(from));
    // A widget outside the chain, such as a read-only field, does not move focus.
    if (at < 0 || chain.isEmpty())
        return;
    if (step > 0 && at == chain.size() - 1) {
        // Past the last field Enter goes to the save button.
        m_buttons[SaveButton]->setFocus();
        return;
    }
    // Moving back from the first field stays on it, because the index is clamped to the chain.
    QWidget* target = chain.at(qBound(0, at + step, int(chain.size()) - 1));
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

void DocumentScreen::showIouBreakdown()
{
    // The breakdown needs a T.R.A. or REP. whose party name is filled, which lookUpParty or
    // loadHeader set.
    if ((m_kind != RecordKind::Tra && m_kind != RecordKind::Rep) || m_partyName->text().isEmpty())
        return;
    try {
        const IouBreakdown breakdown = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                           .iouBreakdown(m_fieldParty->text());
        if (breakdown.empty()) {
            m_context.prompter.messageBox(Prompter::Icon::Information,
                QStringLiteral("There's no I.O.U. balance detected as of this moment."));
            return;
        }
        m_context.prompter.messageBox(Prompter::Icon::Information,
            m_partyName->text() + QStringLiteral("\n\n") + breakdown.lines.join(QLatin1Char('\n'))
                + QStringLiteral("\n\nPRESS ESCAPE TO HIDE..."));
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

void DocumentScreen::openLookUp(QLineEdit* field)
{
    if (field->isReadOnly())
        return;
    const bool party = field == m_fieldParty;
    // The look-up pane gets the chain fields after this one as its next stops, plus the Save
    // button and the date field.
    m_lookUp->open(m_kind, party ? HeaderLookupField::Party : HeaderLookupField::Outlet, field,
        party ? m_partyName : m_outletName, headerChain().mid(int(headerChain().indexOf(field)) + 1),
        m_buttons[SaveButton], m_fieldDate);
}

} // namespace drav::ui

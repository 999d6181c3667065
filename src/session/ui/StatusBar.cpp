/*
 * Builds the status bar as one row and gives the main window a setter for each part. From left to
 * right: the session title over the status line, the user line over the lock date, the hidden rate
 * marker, the cash sales caption and value, the advertisement logo and line, the help label, the
 * change-branch label and the colour square. Clicks on the marker, the cash value, help and
 * change-branch, and the colour square's choice, are re-emitted as the bar's own signals. Most
 * setters also show or hide their part, often depending on whether its text or picture is empty.
 */
#include "session/ui/StatusBar.h"

#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/ColorSquare.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/ScaledFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace drav::ui {

StatusBar::StatusBar(Prompter& prompter, int bgr, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setStyleSheet(QStringLiteral("#statusBar { background: rgba(0,0,0,150); }"
                                 "#statusBar QLabel { color: white; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 6, 14, 6);
    row->setSpacing(18);

    // The texts whose length depends on the data (company, branch, user, lock date, occasion) end in "..."
    // when the screen is narrow; the tooltip then shows them whole.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    m_statusTitle = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_statusTitle->setObjectName(QStringLiteral("statusTitleLabel"));
    m_statusTitle->setFont(scaledFont(font(), 1.0, true));
    m_statusLine = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_statusLine->setObjectName(QStringLiteral("statusLineLabel"));
    lines->addWidget(m_statusTitle);
    lines->addWidget(m_statusLine);
    // The two stacks of lines each take stretch 1, so they share the space the fixed-width parts
    // leave over.
    row->addLayout(lines, 1);

    auto* userLines = new QVBoxLayout;
    userLines->setSpacing(0);
    m_userLine = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_userLine->setObjectName(QStringLiteral("userLineLabel"));
    m_userLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lockDate = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_lockDate->setObjectName(QStringLiteral("lockDateLabel"));
    m_lockDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    userLines->addWidget(m_userLine);
    userLines->addWidget(m_lockDate);
    row->addLayout(userLines, 1);

    // The rate marker starts hidden; only showRateMarker can make it visible.
    m_rateMarker = new ClickableLabel(QString(), QStringLiteral("rateMarker"), QString(), this);
    m_rateMarker->setFont(scaledFont(font(), 1.2, true));
    m_rateMarker->hide();
    row->addWidget(m_rateMarker);

    m_cashCaption = new QLabel(QStringLiteral("Actual Cash Sales Today:"), this);
    m_cashCaption->setObjectName(QStringLiteral("cashCaptionLabel"));
    m_cashValue = new ClickableLabel(this);
    m_cashValue->setObjectName(QStringLiteral("cashValueLabel"));
    m_cashValue->setFont(scaledFont(font(), 1.0, true));
    row->addWidget(m_cashCaption);
    row->addWidget(m_cashValue);

    m_adLogo = new QLabel(this);
    m_adLogo->setObjectName(QStringLiteral("advertisementLogo"));
    m_adLine = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_adLine->setObjectName(QStringLiteral("advertisementLabel"));
    m_adLine->setFont(scaledFont(font(), 1.0, true));
    row->addWidget(m_adLogo);
    row->addWidget(m_adLine);

    m_help = new ClickableLabel(QStringLiteral("F1 = Help"), QStringLiteral("helpLabel"), QString(), this);
    row->addWidget(m_help);

    m_changeBranch = new ClickableLabel(QStringLiteral("\u21C4"), QStringLiteral("changeBranchLabel"),
        QStringLiteral(" Click to Change Branch Databaase. "), this);
    m_changeBranch->setFont(scaledFont(font(), 1.6, true));
    // The bar watches this label's hover events itself, in eventFilter below.
    m_changeBranch->installEventFilter(this);
    row->addWidget(m_changeBranch);

    // bgr is passed to the colour square unchanged.
    m_colorSquare = new ColorSquare(prompter, bgr, this);
    row->addWidget(m_colorSquare);

    connect(m_rateMarker, &ClickableLabel::clicked, this, &StatusBar::rateMarkerClicked);
    connect(m_cashValue, &ClickableLabel::clicked, this, &StatusBar::cashValueClicked);
    connect(m_help, &ClickableLabel::clicked, this, &StatusBar::helpClicked);
    connect(m_changeBranch, &ClickableLabel::clicked, this, &StatusBar::changeBranchClicked);
    connect(m_colorSquare, &ColorSquare::colourChosen, this, &StatusBar::colourChosen);
}

void StatusBar::showSession(const QString& title, const QString& line, const QString& userLine, bool loggedIn)
{
    m_statusTitle->setText(title);
    m_statusLine->setText(line);
    m_userLine->setText(userLine);
    // The texts are set even when nobody is logged in, but the user line is shown only while
    // loggedIn is true.
    m_userLine->setVisible(loggedIn);
}

void StatusBar::showCashMonitor(bool shown, const QString& value)
{
    // The caption and the value show and hide together. The value text is stored even while they
    // are hidden.
    m_cashCaption->setVisible(shown);
    m_cashValue->setVisible(shown);
    m_cashValue->setText(value);
}

void StatusBar::setCashValue(const QString& value)
{
    // Only the text changes here, so a hidden monitor stays hidden.
    m_cashValue->setText(value);
}

void StatusBar::showLockDate(const QString& text)
{
    m_lockDate->setText(text);
    // An empty text hides the lock date label.
    m_lockDate->setVisible(!text.isEmpty());
}

void StatusBar::showAdvertisement(const QString& line, const QPixmap& logo)
{
    m_adLine->setText(line);
    m_adLine->setVisible(!line.isEmpty());
    // A logo is scaled to 28 pixels high, keeping its aspect ratio. A null logo clears the picture
    // and hides the logo label.
    m_adLogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaledToHeight(28, Qt::SmoothTransformation));
    m_adLogo->setVisible(!logo.isNull());
}

void StatusBar::showRateMarker(const QString& text, const QString& tip, bool shown)
{
    m_rateMarker->setText(text);
    m_rateMarker->setToolTip(tip);
    // The text and the tooltip are set even when shown is false.
    m_rateMarker->setVisible(shown);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the label gives it a stylesheet colour made through fromBgr. Leaving clears that
    // stylesheet, so the bar's white label colour applies again.
    if (watched == m_changeBranch && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // 0xC00000 under the pointer.
        m_changeBranch->setStyleSheet(event->type() == QEvent::Enter
                ? QStringLiteral("color: %1;").arg(fromBgr(0xC00000).name())
                : QString());
    }
    // The event is never consumed here, so the label still gets its enter, leave and click
    // handling.
    return QFrame::eventFilter(watched, event);
}

} // namespace drav::ui

/*
 * Builds the header line of the main window and switches its right side between the top strip and
 * the modal status. The constructor lays out one row: the caption and the caption panel stacked
 * with stretch 1, the strip, the hidden modal status, and then four fixed labels whose clicks are
 * re-emitted as the header's own signals. showModalStatus pins the header's height on its first
 * call and sizes the status's columns from that height. hideModalStatus releases the pin.
 * stripRoom gives the width the strip has to fit into.
 */
#include "session/ui/MainHeader.h"

#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/ScaledFont.h"
#include "session/ui/IconStrip.h"
#include "session/ui/ModalStatusLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace drav::ui {

MainHeader::MainHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("headerBar"));
    setStyleSheet(QStringLiteral("#headerBar { background: rgba(0,0,0,120); }"
                                 "#headerBar QLabel { color: white; }"));
    // showModalStatus reads these margins back to find the room the status has between the top and
    // the bottom.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 8, 14, 8);
    row->setSpacing(14);

    auto* title = new QVBoxLayout;
    title->setSpacing(0);
    m_caption
        = new FittingLabel(QStringLiteral("Morvane Direct Selling System"), FittingLabel::Fit::Elide, this);
    m_caption->setObjectName(QStringLiteral("captionLabel"));
    m_caption->setFont(scaledFont(font(), 1.35, true));
    m_captionPanel = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_captionPanel->setObjectName(QStringLiteral("captionPanel"));
    m_captionPanel->setFont(scaledFont(font(), 0.95));
    title->addWidget(m_caption);
    title->addWidget(m_captionPanel);
    row->addLayout(title, 1);

    m_strip = new IconStrip(this);
    row->addWidget(m_strip);

    // While an entry's screen is open the modal status takes the top strip's place.
    m_modalStatus = new ModalStatusLabel(this);
    m_modalStatus->setObjectName(QStringLiteral("modalStatus"));
    m_modalStatus->hide();
    row->addWidget(m_modalStatus);

    m_iconsLabel = new ClickableLabel(QStringLiteral("M"), QStringLiteral("iconsLabel"),
        QStringLiteral("Click to Display Icons and Hidden Shortcuts = F2..."), this);
    m_infoToggle
        = new ClickableLabel(QStringLiteral("J"), QStringLiteral("infoToggleLabel"), QString(), this);
    m_minimize = new ClickableLabel(QStringLiteral("_"), QStringLiteral("minimizeLabel"),
        QStringLiteral("Click to Miminize the Main Window = Shift-F8..."), this);
    m_quit = new ClickableLabel(QStringLiteral("X"), QStringLiteral("quitLabel"),
        QStringLiteral("Click to Quit this system = ESC..."), this);
    // Each label is 34 pixels wide and the row spacing is 14, so each label takes 48 pixels of the
    // row; stripRoom counts them that way.
    for (QLabel* label : { m_iconsLabel, m_infoToggle, m_minimize, m_quit }) {
        label->setFont(scaledFont(font(), 1.4, true));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(34, 34);
        row->addWidget(label);
    }
    connect(m_iconsLabel, &ClickableLabel::clicked, this, &MainHeader::iconsClicked);
    connect(m_infoToggle, &ClickableLabel::clicked, this, &MainHeader::infoToggleClicked);
    connect(m_minimize, &ClickableLabel::clicked, this, &MainHeader::minimizeClicked);
    connect(m_quit, &ClickableLabel::clicked, this, &MainHeader::quitClicked);
}

int MainHeader::stripRoom() const
{
    // There are four labels at 34 pixels plus 14 of spacing each. Example: a width of 1600 with a
    // caption hint of 420 leaves 1600 - 420 - 192 - 80 = 908. The result is not clamped and goes
    // negative on a narrow header.
    const int labels = 4 * 48;
    return width() - m_caption->sizeHint().width() - labels - 2 * 40;
}

void MainHeader::showModalStatus(const QString& text)
{
    // Only the first call pins the height, so a second status shown while the first is up keeps
    // the same height. Before the header is visible, its size hint is used as the height.
    if (!m_heightKept) {
        setFixedHeight(isVisible() ? height() : sizeHint().height());
        m_heightKept = true;
    }
    const QMargins margins = layout()->contentsMargins();
    const int room = height() - margins.top() - margins.bottom();
    // Lines per column is the room divided by the line spacing. A height of 70 with margins of 8
    // and 8 leaves 54, and a spacing of 17 gives 3 lines. setLinesPerColumn raises a result of 0
    // to 1.
    m_modalStatus->setLinesPerColumn(room / QFontMetrics(m_modalStatus->font()).lineSpacing());
    m_modalStatus->setText(text);
    m_modalStatus->show();
}

void MainHeader::hideModalStatus()
{
    m_modalStatus->hide();
    // setFixedHeight set both the minimum and the maximum, so both are reset here. A call with no
    // pinned height leaves the height limits alone.
    if (m_heightKept) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_heightKept = false;
    }
}

} // namespace drav::ui

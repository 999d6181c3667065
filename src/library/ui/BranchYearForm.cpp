/*
 * Lets the person pick a branch and one of its database years, connect to that choice, or create
 * the selected year. Every list or combo change is passed to m_choice, and the widgets are then
 * redrawn from it. m_filling is set while the widgets are refilled, so their change signals do not
 * feed stale rows back into m_choice. F2, Enter on the list, a double-click, the image and a click
 * on the caption all lead to connectSelected. Year creation runs synchronously, with the progress
 * bar kept painted.
 */
#include "library/ui/BranchYearForm.h"

#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ProgressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// Also sets the window's fixed width, together with the side margins.
constexpr int BranchListWidth = 330;

// The connect image: a round badge with an arrow into a slot.
QIcon connectIcon()
{
    // Drawn at 96 pixels and shown at 56, so the shape stays smooth when scaled down.
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QRectF(4, 4, 88, 88));
    p.setBrush(QColor(0x1F, 0x7A, 0x3A));
    // The arrow's shaft runs from x 24 to 50 between y 42 and 54, and the head points to x 70 at
    // the centre height 48.
    QPainterPath arrow;
    arrow.moveTo(24, 42);
    arrow.lineTo(50, 42);
    arrow.lineTo(50, 30);
    arrow.lineTo(70, 48);
    arrow.lineTo(50, 66);
    arrow.lineTo(50, 54);
    arrow.lineTo(24, 54);
    arrow.closeSubpath();
    p.drawPath(arrow);
    // The slot bar stands just right of the arrow tip.
    p.drawRoundedRect(QRectF(72, 30, 6, 36), 2, 2);
    return QIcon(pixmap);
}

} // namespace

BranchYearForm::BranchYearForm(const QString& dataPath, const QString& userOutlet, const QString& activeYear,
    const QString& versionText, Settings& settings, Prompter& prompter, const Clock& clock, QWidget* parent)
    : FormWindow(QStringLiteral("InterBranch"), settings, prompter, parent)
    , m_choice(dataPath, clock)
    , m_versionText(versionText)
{
    setTitle(QStringLiteral("List of Available Branches  "));

    auto* hint = new QLabel(QStringLiteral("Press F2 or Enter or Double-Click to Select Branch"), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    followColour(hint);
    contentLayout()->addWidget(hint);

    m_branches = new QListWidget(this);
    m_branches->setObjectName(QStringLiteral("branchList"));
    m_branches->setFixedWidth(BranchListWidth);
    m_branches->setMinimumHeight(150);
    m_branches->setUniformItemSizes(true);
    QFont listFont = m_branches->font();
    // The list font is 15% larger than the default and bold.
    listFont.setPointSizeF(listFont.pointSizeF() * 1.15);
    listFont.setBold(true);
    m_branches->setFont(listFont);
    // The filter lets Enter and F2 on the list connect, instead of the list handling those keys
    // itself.
    m_branches->installEventFilter(this);
    contentLayout()->addWidget(m_branches, 1, Qt::AlignHCenter);

    auto* yearRow = new QHBoxLayout;
    auto* yearLabel = new QLabel(QStringLiteral("Database Year:"), this);
    yearLabel->setObjectName(QStringLiteral("yearLabel"));
    followColour(yearLabel);
    m_years = new QComboBox(this);
    m_years->setObjectName(QStringLiteral("yearList"));
    m_years->setMinimumWidth(110);
    yearLabel->setBuddy(m_years);
    m_create = new QPushButton(this);
    m_create->setObjectName(QStringLiteral("createButton"));
    // Keeps Enter from pressing the create button.
    m_create->setAutoDefault(false);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_years);
    yearRow->addStretch(1);
    yearRow->addWidget(m_create);
    contentLayout()->addLayout(yearRow);

    m_connectImage = new QToolButton(this);
    m_connectImage->setObjectName(QStringLiteral("connectImage"));
    m_connectImage->setIcon(connectIcon());
    m_connectImage->setIconSize(QSize(56, 56));
    m_connectImage->setAutoRaise(true);
    m_connectImage->setCursor(Qt::PointingHandCursor);
    m_connectImage->setFocusPolicy(Qt::NoFocus);
    contentLayout()->addWidget(m_connectImage, 0, Qt::AlignHCenter);
    m_connectCaption = new QLabel(this);
    m_connectCaption->setObjectName(QStringLiteral("connectCaption"));
    m_connectCaption->setAlignment(Qt::AlignCenter);
    m_connectCaption->setCursor(Qt::PointingHandCursor);
    QFont captionFont = m_connectCaption->font();
    captionFont.setBold(true);
    m_connectCaption->setFont(captionFont);
    // The caption is a label, so the filter is what turns a click on it into a connect.
    m_connectCaption->installEventFilter(this);
    followColour(m_connectCaption);
    contentLayout()->addWidget(m_connectCaption);

    m_progress = new ProgressBar(this);
    m_progress->hide();
    contentLayout()->addWidget(m_progress);

    // The window is 420 twips wider than the branch list, the list centred in it.
    const int side = (twipsToPixels(420)) / 2;
    layout()->setContentsMargins(side, 10, side, 14);
    setFixedWidth(BranchListWidth + twipsToPixels(420));

    connect(m_branches, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling the list emits row changes, including -1 once it is cleared. These are ignored
        // so the model's selection is not reset.
        if (m_filling || row < 0)
            return;
        m_choice.selectBranch(row);
        // A new branch has other years, so the year combo is rebuilt.
        showYears();
    });
    connect(m_branches, &QListWidget::itemDoubleClicked, this, [this] { connectSelected(); });
    connect(m_years, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        m_choice.selectYear(index);
        showConnectState();
    });
    connect(m_connectImage, &QToolButton::clicked, this, &BranchYearForm::connectSelected);
    connect(m_create, &QPushButton::clicked, this, &BranchYearForm::createYear);
    connect(this, &FormWindow::screenColourChanged, this, [this](int) { showBranches(); });

    // The model is loaded before the first drawing. Branches are shown before years, so the year
    // list belongs to the selected branch.
    m_choice.load(userOutlet, activeYear);
    showBranches();
    showYears();
    m_branches->setFocus();
    adjustSize();
}

void BranchYearForm::showBranches()
{
    // The branch list takes the screen colour, with white text.
    const QColor colour = fromBgr(screenColour());
    m_branches->setStyleSheet(QStringLiteral(
        "QListWidget#branchList { background: %1; color: white; border: 1px solid rgba(255,255,255,110);"
        " border-radius: 6px; padding: 4px; outline: 0; }"
        "QListWidget#branchList::item { padding: 7px 10px; border-radius: 4px; }"
        "QListWidget#branchList::item:selected { background: white; color: %2; }"
        "QListWidget#branchList:focus { border: 2px solid #ffc080; }")
                                  .arg(colour.name(), colour.darker(170).name()));
    // The style is applied on every call, but the items are rebuilt only when the count differs
    // from the model's. A colour change with the same branches therefore only restyles the list.
    if (m_branches->count() == m_choice.branches().size())
        return;
    m_filling = true;
    m_branches->clear();
    m_branches->addItems(m_choice.branches());
    m_branches->setCurrentRow(m_choice.branchIndex());
    m_filling = false;
}

void BranchYearForm::showYears()
{
    // The combo is always rebuilt. m_filling keeps the index changes from calling selectYear, and
    // the connect state is shown once at the end.
    m_filling = true;
    m_years->clear();
    m_years->addItems(m_choice.years());
    m_years->setCurrentIndex(m_choice.yearIndex());
    m_filling = false;
    showConnectState();
}

void BranchYearForm::showConnectState()
{
    m_connectCaption->setText(m_choice.connectCaption());
    const bool can = m_choice.canConnect();
    m_connectImage->setEnabled(can);
    m_connectCaption->setEnabled(can);
    m_create->setText(m_choice.createCaption());
    m_create->setVisible(m_choice.createVisible());
}

void BranchYearForm::connectSelected()
{
    // Key and caption paths reach here even when the image is disabled, so the image's enabled
    // state is checked again.
    if (isSliding() || !m_connectImage->isEnabled())
        return;
    m_selection = m_choice.connect(settings());
    // The dialog is accepted only when the model returned a selection.
    if (m_selection)
        accept();
}

void BranchYearForm::createYear()
{
    if (isSliding() || !m_create->isVisible())
        return;
    // The branch and year are read before creation and used in the messages afterwards.
    const QString branch = m_choice.selectedBranch();
    const QString year = QString::number(m_choice.currentYear());
    m_progress->show();
    m_create->setEnabled(false);
    // Events are processed so the bar repaints, but user input is excluded so nothing can be
    // clicked during the work.
    const NewYearResult result = m_choice.createCurrentYear(m_versionText, [this](int percent) {
        m_progress->ShowProgress(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_create->setEnabled(true);
    m_progress->hide();
    showYears();
    // AlreadyExists shows nothing. Failed shows the model's error. Created shows a notice only
    // when KORB.mdb was skipped, and it names the previous year: creating 2024 names year 2023.
    if (result.status == NewYearResult::Status::Failed) {
        prompter().messageBox(Prompter::Icon::Warning,
            QStringLiteral("Year %1 of %2 could not be created.\n\n%3").arg(year, branch, result.error));
    } else if (result.status == NewYearResult::Status::Created
        && result.skipped.contains(QStringLiteral("KORB.mdb"))) {
        prompter().messageBox(Prompter::Icon::Information,
            QStringLiteral("Year %1 of %2 has no transaction database (KORB.mdb) to start year %3 from.")
                .arg(QString::number(year.toInt() - 1), branch, year));
    }
}

void BranchYearForm::keyPressEvent(QKeyEvent* event)
{
    // F2 connects from anywhere in the window, not only from the list.
    if (event->key() == Qt::Key_F2) {
        connectSelected();
        return;
    }
    FormWindow::keyPressEvent(event);
}

bool BranchYearForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_branches && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            connectSelected();
            // The key is consumed, so Enter does not also reach the window's own handling.
            return true;
        }
    }
    // A left-button release on the caption acts as a click on the image.
    if (watched == m_connectCaption && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        connectSelected();
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace drav::ui

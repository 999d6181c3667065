/*
 * Builds the service controls: the account and password boxes, the system account box, the
 * interval list and the install and start buttons. Changing the interval or the system box calls
 * refresh. refresh has ServiceControls read the service states again, then applies the resulting
 * view to the captions, enabled states and visibility. The two buttons only emit the panel's
 * signals.
 */
#include "launcher/ui/ServiceControlsPanel.h"

#include "launcher/LauncherStartup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace drav::launcher::ui {

namespace {
// Shown in the account box while the system account is ticked; account() still reports an empty
// string then.
constexpr char SystemAccountText[] = "LocalSystem";
}

ServiceControlsPanel::ServiceControlsPanel(ServiceControl& manager, int intervalPosition, QWidget* parent)
    : QWidget(parent)
    , m_controls(manager)
{
    setObjectName(QStringLiteral("serviceControls"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_accountLabel = new QLabel(QStringLiteral("User Account:"), this);
    m_passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("account"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The buddies let the mnemonics that systemAccountToggled adds to the labels move focus to the
    // boxes.
    m_accountLabel->setBuddy(m_account);
    m_passwordLabel->setBuddy(m_password);
    m_system = new QCheckBox(QStringLiteral("Syst&em Account"), this);
    m_system->setObjectName(QStringLiteral("systemAccount"));
    m_interval = new QComboBox(this);
    m_interval->setObjectName(QStringLiteral("interval"));
    for (int minutes : serviceIntervals())
        m_interval->addItem(QString::number(minutes));
    // A stored position outside the list, such as -1, falls back to DefaultIntervalPosition.
    m_interval->setCurrentIndex(intervalPosition >= 0 && intervalPosition < m_interval->count()
            ? intervalPosition
            : DefaultIntervalPosition);
    m_install = new QPushButton(this);
    m_install->setObjectName(QStringLiteral("installService"));
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("startService"));
    for (QPushButton* b : { m_install, m_start })
        b->setMinimumHeight(56);

    grid->addWidget(m_accountLabel, 0, 0);
    grid->addWidget(m_account, 0, 1);
    grid->addWidget(m_system, 0, 2);
    grid->addWidget(m_passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_interval, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_install);
    buttons->addWidget(m_start);
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(m_system, &QCheckBox::toggled, this, &ServiceControlsPanel::systemAccountToggled);
    connect(m_install, &QPushButton::clicked, this, &ServiceControlsPanel::installPressed);
    connect(m_start, &QPushButton::clicked, this, &ServiceControlsPanel::startPressed);
    // Refreshing on each change makes the start caption name the newly chosen minutes at once.
    connect(m_interval, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    m_system->setChecked(true);
    systemAccountToggled(true);
    refresh();
}

int ServiceControlsPanel::intervalPosition() const
{
    return m_interval->currentIndex();
}

QString ServiceControlsPanel::account() const
{
    // Typed text is trimmed, so "  admin " gives "admin".
    return m_system->isChecked() ? QString() : m_account->text().trimmed();
}

void ServiceControlsPanel::systemAccountToggled(bool ticked)
{
    if (ticked) {
        m_account->setText(QString::fromLatin1(SystemAccountText));
        m_accountLabel->setText(QStringLiteral("User Account:"));
        m_passwordLabel->setText(QStringLiteral("Password:"));
    } else {
        m_accountLabel->setText(QStringLiteral("&User Account:"));
        m_passwordLabel->setText(QStringLiteral("&Password:"));
        // An empty box or the system account name is replaced by the current user's name, and
        // focus goes to the password, the box still to fill.
        if (m_account->text().trimmed().isEmpty() || m_account->text() == QLatin1String(SystemAccountText)) {
            m_account->setText(currentUserName());
            m_password->setFocus();
        }
    }
    refresh();
}

void ServiceControlsPanel::refresh()
{
    m_controls.refresh();
    // The caption of the start button names the interval chosen now.
    const ServiceControlsView v = serviceControlsView(
        m_controls.mainState(), intervalMinutes(intervalPosition()), !m_interval->isHidden());
    // While the manager runs, the view built here from the listed interval is shown; otherwise the
    // one ServiceControls built.
    const ServiceControlsView& shown = m_controls.managerRuns() ? v : m_controls.view();
    m_install->setText(shown.installCaption);
    m_install->setEnabled(shown.installEnabled);
    // A full-width start button hides install and a full-width install hides start, so one button
    // fills the row.
    m_install->setVisible(!shown.startFullWidth);
    m_start->setText(shown.startCaption);
    m_start->setEnabled(shown.startEnabled);
    m_start->setVisible(!shown.installFullWidth);
    m_interval->setVisible(shown.intervalVisible);
    const bool boxes = shown.accountEnabled;
    m_system->setEnabled(boxes);
    // The account and password boxes are editable only when the view allows it and the system
    // account is not ticked.
    m_account->setEnabled(boxes && !m_system->isChecked());
    m_password->setEnabled(boxes && !m_system->isChecked());
}

} // namespace drav::launcher::ui

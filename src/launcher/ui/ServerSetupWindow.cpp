/*
 * Shows the drives that can hold the server folder and, on the Set button or F2, prepares the
 * chosen one through setUpServer. A failed preparation keeps the dialog open with the failures in
 * the status label, so another drive can be tried. Success stores the folder and accepts. Esc and
 * closing pass through the overridden reject, which asks before giving up while drives exist and
 * no folder is set.
 */
#include "launcher/ui/ServerSetupWindow.h"

#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/Appearance.h"
#include "launcher/FolderSharing.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace drav::launcher::ui {

ServerSetupWindow::ServerSetupWindow(QList<DriveChoice> drives, QString installRoot, QString branch, int year,
    Settings& settings, Prompter& prompter, FolderSharing& sharing, QWidget* parent)
    : QDialog(parent)
    , m_drives(std::move(drives))
    , m_installRoot(std::move(installRoot))
    , m_branch(std::move(branch))
    , m_year(year)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_sharing(sharing)
{
    setObjectName(QStringLiteral("MyUserForm"));
    setWindowTitle(m_branch + QStringLiteral(" Server Setup  "));
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("drives"));
    m_setLine = new QLabel(this);
    m_setLine->setObjectName(QStringLiteral("setLine"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("setupStatus"));
    m_status->setWordWrap(true);
    m_set = new QPushButton(QStringLiteral("Set"), this);
    m_set->setObjectName(QStringLiteral("setButton"));
    layout->addWidget(m_heading);
    layout->addWidget(m_list);
    layout->addWidget(m_setLine);
    layout->addWidget(m_status);
    layout->addWidget(m_set);
    // With no drives the list holds an explanation instead of choices, and Esc is the only way
    // out; setDrive then just rejects.
    if (m_drives.isEmpty()) {
        m_heading->setText(QStringLiteral("Failed to detect any available storage devices."));
        m_list->addItem(QStringLiteral("Please check your hard disks and other storage"));
        m_list->addItem(QStringLiteral("devices that failed to be detected during setup."));
        m_setLine->setText(QStringLiteral("Close this Setup Window = ESC"));
    } else {
        m_heading->setText(
            QStringLiteral("Please select the storage location of Server (1st Drive is recommended)"));
        for (const DriveChoice& drive : m_drives)
            m_list->addItem(drive.label);
        // Row 0 is preselected, matching the heading's recommendation, so F2 works without a
        // click.
        m_list->setCurrentRow(0);
    }
    m_setLine->setText(setLineText());
    // The hint line follows the selection, so it names the drive that F2 would set.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { m_setLine->setText(setLineText()); });
    connect(m_set, &QPushButton::clicked, this, &ServerSetupWindow::setDrive);
    drav::ui::applyPanelTextColour(this, m_settings.serverSetupColor());
    resize(620, 420);
}

QString ServerSetupWindow::setLineText() const
{
    if (m_drives.isEmpty())
        return QStringLiteral("Close this Setup Window = ESC");
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_drives.size())
        return QStringLiteral("Select Drive as Server Location = F2");
    return QStringLiteral("Set Drive ") + m_drives.at(row).rootPath
        + QStringLiteral(" as the Storage Location = F2");
}

void ServerSetupWindow::setDrive()
{
    if (m_drives.isEmpty()) {
        // The base reject is called directly, as there is no choice to confirm giving up.
        QDialog::reject();
        return;
    }
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_drives.size()) {
        m_prompter.messageBox(Prompter::Icon::Warning,
            QStringLiteral("List of Drive is empty. There's\nis no valid Drive location found."));
        return;
    }
    const QString folder = m_drives.at(row).serverFolder;
    m_result = setUpServer(m_installRoot, folder, m_branch, m_year, m_settings, m_sharing);
    if (!m_result.ok) {
        // The dialog stays open so another drive can be tried; each failure reason goes on its own
        // line.
        m_status->setText(QStringLiteral("The server folder %1 could not be prepared:\n%2")
                              .arg(folder, m_result.failures.join(QLatin1Char('\n'))));
        return;
    }
    // An unshared folder still counts as set; the user only gets the instructions for sharing it.
    if (!m_result.shared)
        m_prompter.messageBox(Prompter::Icon::Information, m_sharing.howToShare(folder));
    // Set only after a successful setup; reject checks it to decide whether to warn.
    m_serverFolder = folder;
    accept();
}

void ServerSetupWindow::reject()
{
    // Only with drives listed and none set is the prompt shown; answering no keeps the dialog
    // open.
    if (m_serverFolder.isEmpty() && !m_drives.isEmpty()) {
        const bool cancel = m_prompter.messageBox(Prompter::Icon::Warning,
            QStringLiteral("Warning!!!\n\nYou did not select a Server Drive from the list.\nSystem cannot "
                           "continue without "
                           "a Storage Location.\n\nDo you want to Cancel the suceeding Setup?"),
            true);
        if (!cancel)
            return;
    }
    QDialog::reject();
}

void ServerSetupWindow::keyPressEvent(QKeyEvent* event)
{
    // F2 is taken before the base handler, so Esc and the other keys keep their QDialog behaviour.
    if (event->key() == Qt::Key_F2) {
        setDrive();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ServerSetupWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Filled before the base paint so the child widgets draw over the colour from the settings.
    painter.fillRect(rect(), drav::ui::fromBgr(m_settings.serverSetupColor()));
    QDialog::paintEvent(event);
}

} // namespace drav::launcher::ui

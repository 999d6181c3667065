#pragma once

#include "launcher/ServerSetup.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace drav {
class Prompter;
class Settings;
} // namespace drav

namespace drav::launcher {
class FolderSharing;
}

namespace drav::launcher::ui {

// The server setup window: the file systems that can hold the server folder, and the set step on the chosen
// one. Accepted with the server folder set; rejected when the user gives up.
class ServerSetupWindow : public QDialog
{
    Q_OBJECT
public:
    ServerSetupWindow(QList<DriveChoice> drives, QString installRoot, QString branch, int year,
        Settings& settings, Prompter& prompter, FolderSharing& sharing, QWidget* parent = nullptr);

    QString serverFolder() const { return m_serverFolder; }
    const SetupResult& result() const { return m_result; }
    QString setLineText() const;

    // The set button and F2.
    void setDrive();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DriveChoice> m_drives;
    QString m_installRoot;
    QString m_branch;
    int m_year;
    Settings& m_settings;
    Prompter& m_prompter;
    FolderSharing& m_sharing;
    QLabel* m_heading = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_setLine = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_set = nullptr;
    QString m_serverFolder;
    SetupResult m_result;
};

} // namespace drav::launcher::ui

#pragma once

#include "launcher/ServiceControls.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace drav::launcher::ui {

// The service controls of the launcher window: the interval list, the account boxes and the install and
// start buttons, whose captions show the main service's state.
class ServiceControlsPanel : public QWidget
{
    Q_OBJECT
public:
    ServiceControlsPanel(ServiceControl& manager, int intervalPosition, QWidget* parent = nullptr);

    // Reads the states again and shows them.
    void refresh();
    ServiceControls& controls() { return m_controls; }
    int intervalPosition() const;
    // The account the services run under: empty for the system account.
    QString account() const;
    QPushButton* installButton() const { return m_install; }
    QPushButton* startButton() const { return m_start; }
    QCheckBox* systemAccountBox() const { return m_system; }

signals:
    void installPressed();
    void startPressed();

private:
    void systemAccountToggled(bool ticked);

    ServiceControls m_controls;
    QComboBox* m_interval = nullptr;
    QLabel* m_accountLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_system = nullptr;
    QPushButton* m_install = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace drav::launcher::ui

#pragma once

#include <QFrame>

class QLabel;

namespace drav {
class Prompter;
}

namespace drav::ui {

class ClickableLabel;
class ColorSquare;

// The main window's status bar: the company and branch lines, the user and lock-date lines, the rate
// marker, the cash sales monitor, the advertisement line with its logo, "F1 = Help", the change-branch
// arrows and the colour square. It shows what the main window hands it and reports the clicks.
class StatusBar : public QFrame
{
    Q_OBJECT
public:
    StatusBar(Prompter& prompter, int bgr, QWidget* parent = nullptr);

    // The session lines; the user line shows only while logged in.
    void showSession(const QString& title, const QString& line, const QString& userLine, bool loggedIn);
    void showCashMonitor(bool shown, const QString& value);
    void setCashValue(const QString& value);
    // Hidden while empty.
    void showLockDate(const QString& text);
    // The line hides while empty; the logo, scaled to the bar, shows only when there is one.
    void showAdvertisement(const QString& line, const QPixmap& logo);
    void showRateMarker(const QString& text, const QString& tip, bool shown);

    QLabel* statusTitleLabel() const { return m_statusTitle; }
    QLabel* statusLineLabel() const { return m_statusLine; }
    QLabel* userLineLabel() const { return m_userLine; }
    QLabel* lockDateLabel() const { return m_lockDate; }
    ClickableLabel* rateMarker() const { return m_rateMarker; }
    ClickableLabel* cashValueLabel() const { return m_cashValue; }
    QLabel* advertisementLabel() const { return m_adLine; }
    ClickableLabel* changeBranchLabel() const { return m_changeBranch; }

signals:
    void helpClicked();
    void changeBranchClicked();
    void rateMarkerClicked();
    void cashValueClicked();
    // A new screen colour from the colour square (0x00BBGGRR).
    void colourChosen(int bgr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_statusTitle = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_userLine = nullptr;
    QLabel* m_lockDate = nullptr;
    ClickableLabel* m_rateMarker = nullptr;
    QLabel* m_cashCaption = nullptr;
    ClickableLabel* m_cashValue = nullptr;
    QLabel* m_adLogo = nullptr;
    QLabel* m_adLine = nullptr;
    ClickableLabel* m_help = nullptr;
    ClickableLabel* m_changeBranch = nullptr;
    ColorSquare* m_colorSquare = nullptr;
};

} // namespace drav::ui

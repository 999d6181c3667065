#pragma once

#include <QFrame>

class QLabel;

namespace drav::ui {

class ClickableLabel;
class IconStrip;
class ModalStatusLabel;

// The main window's header line: the caption with the caption panel under it, the top strip of icons (or
// the modal status in its place while an entry's screen is open), and the "M", "J", "_" and "X" labels.
class MainHeader : public QFrame
{
    Q_OBJECT
public:
    explicit MainHeader(QWidget* parent = nullptr);

    QLabel* captionPanel() const { return m_captionPanel; }
    ModalStatusLabel* modalStatus() const { return m_modalStatus; }
    IconStrip* iconStrip() const { return m_strip; }
    ClickableLabel* iconsLabel() const { return m_iconsLabel; }
    ClickableLabel* infoToggleLabel() const { return m_infoToggle; }
    ClickableLabel* minimizeLabel() const { return m_minimize; }
    ClickableLabel* quitLabel() const { return m_quit; }
    // The room the top strip has beside the caption and the labels.
    int stripRoom() const;
    // The modal status in the top strip's place (the caller hides the strip): the header keeps the height it
    // has when the status comes, and the status's lines go into as many columns as that height needs.
    void showModalStatus(const QString& text);
    void hideModalStatus();

signals:
    void iconsClicked();
    void infoToggleClicked();
    void minimizeClicked();
    void quitClicked();

private:
    QLabel* m_caption = nullptr;
    QLabel* m_captionPanel = nullptr;
    IconStrip* m_strip = nullptr;
    ModalStatusLabel* m_modalStatus = nullptr;
    bool m_heightKept = false;
    ClickableLabel* m_iconsLabel = nullptr;
    ClickableLabel* m_infoToggle = nullptr;
    ClickableLabel* m_minimize = nullptr;
    ClickableLabel* m_quit = nullptr;
};

} // namespace drav::ui

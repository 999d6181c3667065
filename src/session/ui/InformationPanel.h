#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

namespace drav::ui {

class ScreenScrollArea;

// The information area in the middle of the main window: the mission and the vision, or the
// administrator's message in their place, or a picture in place of the texts.
class InformationPanel : public QFrame
{
    Q_OBJECT
public:
    // bgr is the screen colour the texts stand on.
    explicit InformationPanel(int bgr, QWidget* parent = nullptr);

    // The texts; adminShown shows the administrator's message instead of the mission and vision.
    void showTexts(
        const QString& mission, const QString& vision, const QString& adminMessage, bool adminShown);
    // The picture file that takes the place of the texts; none (or an unreadable one) shows the texts.
    void showPicture(const QString& file);
    // Fits the picture into the room it has now.
    void scalePicture();
    // The text colour that goes with a new screen colour.
    void setScreenColour(int bgr);

    QLabel* missionLabel() const { return m_mission; }
    QLabel* adminMessageLabel() const { return m_adminText; }
    QLabel* picture() const { return m_picture; }

private:
    ScreenScrollArea* m_scroll = nullptr;
    QLabel* m_mission = nullptr;
    QLabel* m_vision = nullptr;
    QLabel* m_missionHeading = nullptr;
    QLabel* m_visionHeading = nullptr;
    QLabel* m_adminHeading = nullptr;
    QLabel* m_adminText = nullptr;
    QLabel* m_picture = nullptr;
    QPixmap m_pictureSource;
};

} // namespace drav::ui

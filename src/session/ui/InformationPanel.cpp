/*
 * A frame with two alternative contents: a scrolling column of headed, wrapping texts, and a
 * picture label that takes the remaining height. showTexts chooses between the mission-and-vision
 * pair and the administrator's message. showPicture switches to the picture when its file loads,
 * and scalePicture fits it to the label's current size, so it must be called again whenever that
 * size changes. setScreenColour recolours every label for a new background.
 */
#include "session/ui/InformationPanel.h"

#include "foundation/ui/Appearance.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/ScaledFont.h"
#include "foundation/ui/ScreenScrollArea.h"

#include <QVBoxLayout>

namespace drav::ui {

InformationPanel::InformationPanel(int bgr, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("infoArea"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The texts scroll when the screen is too low for them beside the login panel or the search area.
    m_scroll = new ScreenScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("informationScroll"));
    auto* texts = new QWidget;
    auto* layout = new QVBoxLayout(texts);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(8);
    // heading and body capture the layout and bgr by reference, so they are only used while the
    // constructor runs.
    auto heading = [&](const QString& text) {
        auto* label = new QLabel(text, texts);
        label->setFont(scaledFont(font(), 1.5, true));
        label->setAlignment(Qt::AlignCenter);
        applyPanelTextColour(label, bgr);
        layout->addWidget(label);
        return label;
    };
    auto body = [&](const QString& name) {
        auto* label = new FittingLabel(FittingLabel::Fit::Wrap, texts);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(scaledFont(font(), 1.1));
        applyPanelTextColour(label, bgr);
        layout->addWidget(label);
        return label;
    };
    m_missionHeading = heading(QStringLiteral("Mission"));
    m_mission = body(QStringLiteral("missionLabel"));
    layout->addSpacing(14);
    m_visionHeading = heading(QStringLiteral("Vision"));
    m_vision = body(QStringLiteral("visionLabel"));
    m_adminHeading = heading(QStringLiteral("Message from the Admin:"));
    m_adminText = body(QStringLiteral("adminMessageLabel"));
    m_scroll->setContents(texts);
    m_scroll->setVerticalOnly(true);
    outer->addWidget(m_scroll);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("informationPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // The Ignored size policy and the 1-px minimum keep the pixmap from dictating the label's
    // size, so the layout decides that size and the picture is scaled into it.
    m_picture->setMinimumSize(1, 1);
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(m_picture, 1);
}

void InformationPanel::showTexts(
    const QString& mission, const QString& vision, const QString& adminMessage, bool adminShown)
{
    m_mission->setText(mission);
    m_vision->setText(vision);
    m_adminText->setText(adminMessage);
    // The administrator's message and the mission and vision are never shown together, though all
    // three texts are set either way.
    for (QLabel* label : { m_missionHeading, m_mission, m_visionHeading, m_vision })
        label->setVisible(!adminShown);
    m_adminHeading->setVisible(adminShown);
    m_adminText->setVisible(adminShown);
}

void InformationPanel::showPicture(const QString& file)
{
    // An empty name and a file that QPixmap cannot load both give a null pixmap, and a null pixmap
    // shows the texts again.
    m_pictureSource = file.isEmpty() ? QPixmap() : QPixmap(file);
    const bool showPicture = !m_pictureSource.isNull();
    m_scroll->setVisible(!showPicture);
    m_picture->setVisible(showPicture);
    scalePicture();
}

void InformationPanel::scalePicture()
{
    // Nothing to fit while the panel or the picture is hidden: it is fitted when it shows.
    if (m_pictureSource.isNull() || !m_picture->isVisibleTo(window()))
        return;
    // Until the label is wider than 10 px, an area of 640 by 400 is used instead.
    const QSize room
        = m_picture->size().isValid() && m_picture->width() > 10 ? m_picture->size() : QSize(640, 400);
    m_picture->setPixmap(m_pictureSource.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void InformationPanel::setScreenColour(int bgr)
{
    for (QLabel* label : findChildren<QLabel*>())
        applyPanelTextColour(label, bgr);
}

} // namespace drav::ui

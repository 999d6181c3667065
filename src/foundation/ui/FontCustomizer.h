#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace drav {
class Prompter;
class Settings;
} // namespace drav

namespace drav::ui {

// The per-user fonts of a screen's labels and buttons. A right-click with Ctrl held on one of them opens the
// font chooser with that control's font; the choice is applied and stored for the logged-in user under the
// key <screen name><control name><index>. applyStoredFonts() gives every control the stored font of a user,
// or its design font where that user stored none.
//
// A control's name is its objectName(); controls of one kind made in a loop carry their position in the
// property set by setIndex(), so they share a name and differ by index.
class FontCustomizer : public QObject
{
    Q_OBJECT
public:
    FontCustomizer(Settings& settings, Prompter& prompter, const QString& screenName, QWidget* screen);

    void applyStoredFonts(const QString& user);
    static void setIndex(QWidget* control, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void customise(QWidget* control);

    Settings& m_settings;
    Prompter& m_prompter;
    QString m_screenName;
    QPointer<QWidget> m_screen;
};

} // namespace drav::ui

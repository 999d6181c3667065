/*
 * Lets a user pick the font of named labels and buttons on one screen and stores that choice per
 * user in Settings. The first font read from each control is kept in a property as its design
 * font, the base that every stored choice is applied over. An application-wide filter catches a
 * Ctrl+right-click on such a control inside the screen; customise() asks the Prompter for a font
 * and stores it, and applyStoredFonts() puts stored fonts back on every control.
 */
#include "foundation/ui/FontCustomizer.h"

#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace drav::ui {

namespace {

const char DesignFontProperty[] = "dravDesignFont";
const char IndexProperty[] = "dravFontIndex";

bool isCustomisable(QWidget* widget)
{
    // Without an object name a control has no key to store under, so it is skipped.
    return (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
        && !widget->objectName().isEmpty();
}

QFont designFont(QWidget* control)
{
    // Set on the first call and never changed, so it stays the design font even after setFont().
    const QVariant stored = control->property(DesignFontProperty);
    if (stored.isValid())
        return stored.value<QFont>();
    control->setProperty(DesignFontProperty, QVariant::fromValue(control->font()));
    return control->font();
}

FontSetting toSetting(const QFont& font)
{
    // pointSize() is -1 for a font sized in pixels; in that case the rounded fractional size is
    // used.
    const int size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    return FontSetting { font.family(), size, font.bold(), font.italic() };
}

QFont toFont(const FontSetting& setting, const QFont& base)
{
    QFont font = base;
    if (!setting.name.isEmpty())
        font.setFamily(setting.name);
    // Sizes are held to 8 to 28 points; a size of 0 or less keeps the base size.
    if (setting.size > 0)
        font.setPointSize(qBound(8, setting.size, 28));
    font.setBold(setting.bold);
    font.setItalic(setting.italic);
    return font;
}

QString indexOf(QWidget* control)
{
    const QVariant index = control->property(IndexProperty);
    return index.isValid() ? index.toString() : QString();
}

} // namespace

FontCustomizer::FontCustomizer(
    Settings& settings, Prompter& prompter, const QString& screenName, QWidget* screen)
    : QObject(screen)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_screenName(screenName)
    , m_screen(screen)
{
    // The filter is on the whole application because a press goes to the widget under the mouse,
    // not to the screen.
    qApp->installEventFilter(this);
}

void FontCustomizer::setIndex(QWidget* control, int index)
{
    control->setProperty(IndexProperty, QString::number(index));
}

void FontCustomizer::applyStoredFonts(const QString& user)
{
    if (!m_screen)
        return;
    for (QWidget* control : m_screen->findChildren<QWidget*>()) {
        if (!isCustomisable(control))
            continue;
        const QFont design = designFont(control);
        const FontSetting stored
            = m_settings.font(user, m_screenName, control->objectName(), indexOf(control), toSetting(design));
        control->setFont(toFont(stored, design));
    }
}

bool FontCustomizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* control = qobject_cast<QWidget*>(watched);
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier) && control
            && m_screen && (control == m_screen || m_screen->isAncestorOf(control))
            && isCustomisable(control)) {
            customise(control);
            // Consumed, so the control itself never sees this click.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FontCustomizer::customise(QWidget* control)
{
    const QFont design = designFont(control);
    const std::optional<FontSetting> chosen = m_prompter.chooseFont(toSetting(control->font()));
    if (!chosen)
        return;
    FontSetting setting = *chosen;
    // When the chooser gives no size, the design size is used; the result is then clamped, so 36
    // becomes 28.
    setting.size = qBound(8, setting.size > 0 ? setting.size : toSetting(design).size, 28);
    control->setFont(toFont(setting, design));
    // Stored for the logged-in user under the screen name, the control name and the index.
    m_settings.setFont(
        WindowConventions::userName(), m_screenName, control->objectName(), indexOf(control), setting);
}

} // namespace drav::ui

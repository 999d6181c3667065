#pragma once

#include <QString>

class QWidget;

// The small window helpers every screen shares.
namespace drav::ui {

// Centres a window on its screen: left = (screen width - window width) / 2, top = (screen height - window
// height) / 2 plus the offset (twips; -150 for most screens, +250 for the payment screen).
void centreWindow(QWidget* window, int verticalOffsetTwips = -150);

// The visible top-level window whose title contains the text, or nullptr.
QWidget* findWindowByTitle(const QString& titlePart);
// Sends a close request to every top-level window whose title contains the text; returns how many.
int closeWindowsByTitle(const QString& titlePart);
// Restores the window from minimised, raises it and gives it the focus; optionally keeps it on top.
void bringToFront(QWidget* window, bool topMost);

// Posts one key press (and its release) to the widget that has the focus, as if it had been typed; the
// search boxes move the list below them with Down, Up, Page Down and Page Up this way.
void SendKey(int key);

// Hands a document to the desktop with the verb "Open". Programs and scripts are refused: a file is
// opened for reading, never run. Returns false when nothing was opened.
bool OpenWithShell(
    const QString& verb, const QString& file, const QString& parameters = {}, const QString& folder = {});

} // namespace drav::ui

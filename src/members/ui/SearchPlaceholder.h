#pragma once

class QLabel;
class QLineEdit;

namespace drav::ui {

// Lays an italic "Search" over an empty search box; the caller shows it while the box is empty. Clicks
// go through it to the box.
QLabel* addSearchPlaceholder(QLineEdit* box);

} // namespace drav::ui

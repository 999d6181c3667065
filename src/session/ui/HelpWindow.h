#pragma once

#include <QWidget>

class QTextBrowser;

namespace drav::ui {

// The help: the HTML pages of the program folder's help/ folder in a window titled "Morvane Help".
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(const QString& indexFile, QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Morvane Help"); }

    // Shows another page of the help folder (a tutorial topic).
    void showPage(const QString& file);
    // The page shown.
    QString page() const;

private:
    QTextBrowser* m_browser;
};

} // namespace drav::ui

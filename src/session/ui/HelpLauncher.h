#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace drav::ui {

// F1: when a window titled "Morvane Help" is open it is restored, brought to the front and kept on top;
// otherwise the help is opened and, every 500 ms for at most five tries, its window is looked for and kept
// on top once found. Without a help file nothing visible happens and the search gives up.
class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    HelpLauncher(const QString& helpFolder, QObject* parent = nullptr);

    void showHelp();
    QString indexFile() const;
    // Tries made by the running or last search.
    int tries() const { return m_tries; }
    bool searching() const;

    static constexpr int MaxTries = 5;

signals:
    void searchFinished(bool found);

private:
    void search();

    QString m_folder;
    QTimer* m_timer;
    int m_tries = 0;
};

} // namespace drav::ui

#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace drav::ui {

// F1: when a window titled "Morvane Help" is open it is restored, brought to the front and kept on top;
// otherwise the help is opened and, every 500 ms for at most five tries, its window is looked for and kept
// on top once found. Without a help file nothing visible happens and the search gives up.
// A tutorial topic n is the page "tutorial" + n + ".html" of the help folder; showing a topic that has no
// page shows the index instead.
class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    HelpLauncher(const QString& helpFolder, QObject* parent = nullptr);

    void showHelp();
    // Opens the help (or brings the open window to the front) at a tutorial topic.
    void showTopic(int number);
    QString indexFile() const;
    QString topicFile(int number) const;
    // Tries made by the running or last search.
    int tries() const { return m_tries; }
    bool searching() const;

    static constexpr int MaxTries = 5;

signals:
    void searchFinished(bool found);

private:
    // page: the page to show, or empty to leave an open window as it is.
    void show(const QString& page);
    void search();

    QString m_folder;
    QTimer* m_timer;
    int m_tries = 0;
};

} // namespace drav::ui

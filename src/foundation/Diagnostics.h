#pragma once

#include <QElapsedTimer>
#include <QString>

namespace drav::diagnostics {

// The diagnostic log a user can switch on (setting Diagnostics/Enabled, off by default) to help find a
// fault: each program appends timestamped lines to <installation root>/Temp/diagnostics.log: its start and
// stop, the engine's failures with the file's name and the engine's message, and the operations that took
// longer than Diagnostics/SlowMs (default 500 ms). When the file passes 1 MB it becomes diagnostics.log.1
// (the one before that diagnostics.log.2, and so on up to three) and a new one starts.
//
// The log is for the engine's and the program's own words only: file names, command words, durations.
// Callers never hand it a value a person typed or a record holds (no password, hash, account code, member
// name, address or telephone): the functions below take only such texts.

inline constexpr char16_t LogFileName[] = u"diagnostics.log";
inline constexpr char16_t TempFolderName[] = u"Temp";
inline constexpr qint64 RotateBytes = 1024 * 1024;
inline constexpr int KeptFiles = 3;
inline constexpr int DefaultSlowMs = 500;

// Reads the settings and, when the log is on, notes "start" for program. Called once by each program when
// it knows its installation root. Without it nothing is written.
void start(const QString& installRoot, const QString& program);
// Notes "stop" and turns the log off.
void stop();
// Whether the log is on in this process.
bool enabled();
// The threshold above which an operation counts as slow (Diagnostics/SlowMs).
int slowThresholdMs();
// The log file of an installation root.
QString logFileOf(const QString& installRoot);

// One line of the program's own text.
void note(const QString& text);
// A failure of the engine on one file: the file's name (never its folder) and the engine's message.
void engineFailure(const QString& filePath, const QString& engineMessage);
// A refusal or failure that ends an action (a dravctl command's error, a program's fatal message).
void failure(const QString& what);

// Notes the duration of an operation when it took longer than the threshold: "slow: <what> took N ms".
class SlowOperation
{
public:
    explicit SlowOperation(QString what);
    ~SlowOperation();
    SlowOperation(const SlowOperation&) = delete;
    SlowOperation& operator=(const SlowOperation&) = delete;

private:
    QString m_what;
    QElapsedTimer m_timer;
};

} // namespace drav::diagnostics

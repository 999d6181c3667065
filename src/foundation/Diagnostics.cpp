/*
 * Keeps one process-wide log state behind a mutex. start reads the settings and switches the log
 * on only when a log folder could be made. note, engineFailure, failure and the SlowOperation
 * destructor each lock the mutex and append one line. Nothing is written before a successful start
 * or after stop, and append reopens the file for each line, rotating it first when it is too
 * large.
 */
#include "foundation/Diagnostics.h"

#include "foundation/Paths.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace drav::diagnostics {

using namespace Qt::StringLiterals;

namespace {

// Shared by every function here; each read or change happens with mutex held.
struct State
{
    std::mutex mutex;
    bool on = false;
    QString file;
    QString program;
    int slowMs = DefaultSlowMs;
};

State& state()
{
    // A function-local static, made on first use.
    static State s;
    return s;
}

// diagnostics.log -> .1 -> .2 -> .3; the oldest is dropped.
void rotate(const QString& file)
{
    // With KeptFiles 3: .3 is removed, .2 becomes .3, .1 becomes .2, then the log becomes .1.
    // Going from the highest number down keeps each rename's target free.
    QFile::remove(file + u'.' + QString::number(KeptFiles));
    for (int n = KeptFiles - 1; n >= 1; --n)
        QFile::rename(file + u'.' + QString::number(n), file + u'.' + QString::number(n + 1));
    QFile::rename(file, file + u".1"_s);
}

void append(State& s, const QString& text)
{
    if (!s.on)
        return;
    // The size is checked before each line, so a file can pass RotateBytes by one line before it
    // rotates; a missing file has size 0.
    if (QFileInfo(s.file).size() > RotateBytes)
        rotate(s.file);
    QFile out(s.file);
    // A file that cannot be opened loses the line without an error.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s) + u' '
        + s.program + u'[' + QString::number(QCoreApplication::applicationPid()) + u"] "_s + text + u'\n';
    // One write per line: lines of programs writing at the same time do not interleave.
    out.write(line.toUtf8());
}

void write(const QString& text)
{
    State& s = state();
    const std::lock_guard guard(s.mutex);
    append(s, text);
}

} // namespace

QString logFileOf(const QString& installRoot)
{
    return paths::join(paths::join(installRoot, paths::text(TempFolderName)), paths::text(LogFileName));
}

void start(const QString& installRoot, const QString& program)
{
    const Settings settings;
    const bool on = settings.readYesNo(u"Diagnostics"_s, u"Enabled"_s, false);
    const int slowMs = settings.readNumber(u"Diagnostics"_s, u"SlowMs"_s, DefaultSlowMs);
    State& s = state();
    const std::lock_guard guard(s.mutex);
    // Switched off first, so a later start that finds the log disabled, or cannot make its folder,
    // leaves it off.
    s.on = false;
    if (!on || installRoot.isEmpty())
        return;
    s.file = logFileOf(installRoot);
    if (!QDir().mkpath(QFileInfo(s.file).absolutePath()))
        return;
    s.program = program;
    // A negative SlowMs falls back to the default.
    s.slowMs = slowMs >= 0 ? slowMs : DefaultSlowMs;
    s.on = true;
    append(s, u"start"_s);
}

void stop()
{
    State& s = state();
    const std::lock_guard guard(s.mutex);
    // Written before switching off, since append writes nothing once on is false.
    append(s, u"stop"_s);
    s.on = false;
}

bool enabled()
{
    State& s = state();
    const std::lock_guard guard(s.mutex);
    return s.on;
}

int slowThresholdMs()
{
    State& s = state();
    const std::lock_guard guard(s.mutex);
    return s.slowMs;
}

void note(const QString& text)
{
    write(text);
}

void engineFailure(const QString& filePath, const QString& engineMessage)
{
    // Only the file's name is written, never its folder.
    write(u"error: "_s + QFileInfo(filePath).fileName() + u": "_s + engineMessage);
}

void failure(const QString& what)
{
    write(u"failed: "_s + what);
}

SlowOperation::SlowOperation(QString what)
    : m_what(std::move(what))
{
    m_timer.start();
}

SlowOperation::~SlowOperation()
{
    State& s = state();
    const std::lock_guard guard(s.mutex);
    if (!s.on)
        return;
    const qint64 ms = m_timer.elapsed();
    // The time counts from construction to destruction; with SlowMs 0 every operation is logged.
    if (ms >= s.slowMs)
        append(s, u"slow: "_s + m_what + u" took "_s + QString::number(ms) + u" ms"_s);
}

} // namespace drav::diagnostics

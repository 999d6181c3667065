/*
 * Takes chat hand-over files from a folder into the master chat database, and publishes a
 * compacted copy of that database. collectChatFiles first reads and checks every file through
 * readCandidate, which turns each into a Candidate holding either a message or a refusal reason.
 * It then stores every accepted message in one transaction, and only after the commit moves each
 * file into done or rejected. publishChat writes a read-only vacuumed copy to a staging file and
 * then replaces the published file with it.
 */
#include "chat/ChatCollector.h"

#include "chat/ChatHandOver.h"
#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace drav::chat {

using namespace Qt::StringLiterals;

namespace {

// The outcome for one file: message is set when the file is accepted, otherwise reason says why.
// file is the bare name, used both for moving the file and for the report.
struct Candidate
{
    QString file;
    std::optional<ChatHandOver> message;
    QString reason;
};

// The cheap checks come first, and the first one that fails sets the reason and ends the check. A
// symbolic link is refused even when it points at a plain file.
Candidate readCandidate(const QFileInfo& info)
{
    Candidate candidate;
    candidate.file = info.fileName();
    if (info.isSymLink() || !info.isFile()) {
        candidate.reason = u"not a plain file"_s;
        return candidate;
    }
    if (info.size() > handover::MaxFileBytes) {
        candidate.reason = u"the file is larger than %1 bytes"_s.arg(handover::MaxFileBytes);
        return candidate;
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        candidate.reason = u"the file cannot be read"_s;
        return candidate;
    }
    // Never more than the limit and one byte, whatever the file grew to meanwhile.
    const HandOverReading reading = parseHandOver(file.read(handover::MaxFileBytes + 1));
    // parseHandOver checks the size again. Reading at most MaxFileBytes + 1 bytes (16 385) means a
    // file that grew past 16 384 bytes after the size check is still refused, without reading all
    // of it.
    if (!reading.message) {
        candidate.reason = reading.reason;
        return candidate;
    }
    // A well-formed file whose text is a control row is refused, so control rows cannot enter the
    // master database from a branch file.
    if (isControlText(reading.message->messagez)) {
        candidate.reason = u"field messagez is a control row"_s;
        return candidate;
    }
    candidate.message = reading.message;
    return candidate;
}

// Moves a processed file aside without replacing an earlier one of the same name.
QString moveInto(const QString& folder, const QString& fromFolder, const QString& name)
{
    QDir().mkpath(folder);
    QString target = paths::join(folder, name);
    // QFileInfo::exists follows links and reports false for a dangling one, so the isSymLink test
    // keeps a link from being taken as a free name. If "a.json" is already in the folder, the
    // names tried next are "a.json.1", "a.json.2" and so on.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = paths::join(folder, name + u'.' + QString::number(n));
    QFile::rename(paths::join(fromFolder, name), target);
    return target;
}

} // namespace

CollectReport collectChatFiles(const QString& fromFolder, const QString& masterChat)
{
    CollectReport report;
    const QDir dir(fromFolder);
    // Both spellings of the suffix are listed. System and Hidden are included so that such entries
    // are listed too, and readCandidate then refuses them. Name order fixes the order of storing.
    const QFileInfoList entries = dir.entryInfoList(
        { u"*.json"_s, u"*.JSON"_s }, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    QList<Candidate> candidates;
    for (const QFileInfo& info : entries)
        candidates.append(readCandidate(info));

    // Every file has been read before the database is opened, so the transaction holds no file
    // work.
    try {
        Database db(masterChat);
        ChatStore store(db);
        Transaction transaction(db);
        // A file is moved aside only after the commit, so a collection stopped in between, or a second one
        // running at the same time, finds files whose messages are stored already: those are not stored
        // again.
        for (const Candidate& c : std::as_const(candidates)) {
            // Rows inserted earlier in the same transaction are seen by contains. Two files with
            // the same moment, user and text therefore store one row, yet both are moved to done
            // and both are listed in stored.
            if (c.message && !store.contains(c.message->datez, c.message->userz, c.message->messagez))
                store.insert(c.message->datez, c.message->userz, c.message->messagez);
        }
        transaction.commit();
    } catch (const DbError& e) {
        // The transaction was never committed and no file was moved, so the whole collection can
        // simply be run again.
        report.error = u"The master chat database cannot be written: "_s + e.message();
        return report;
    }

    const QString done = paths::join(fromFolder, u"done"_s);
    const QString rejected = paths::join(fromFolder, u"rejected"_s);
    for (const Candidate& c : std::as_const(candidates)) {
        if (c.message) {
            moveInto(done, fromFolder, c.file);
            report.stored.append(c.file);
            continue;
        }
        const QString target = moveInto(rejected, fromFolder, c.file);
        // The reason file is named after the actual target, so "a.json.1" gets
        // "a.json.1.reason.txt". If it cannot be opened, the rejection is still reported without
        // it.
        QSaveFile reason(target + u".reason.txt"_s);
        if (reason.open(QIODevice::WriteOnly)) {
            reason.write(c.reason.toUtf8() + '\n');
            reason.commit();
        }
        report.rejected.append({ c.file, c.reason });
    }
    return report;
}

QString publishChat(const QString& masterChat, const QString& folder)
{
    const QString target = paths::join(folder, paths::text(paths::name::ChatDatabase));
    const QString staging = target + u".publishing"_s;
    // A staging file left by an earlier run is removed before the copy is written.
    QFile::remove(staging);
    try {
        QDir().mkpath(folder);
        Database db(masterChat, Database::Mode::ReadOnly);
        // The compacted copy goes to the staging name first, so the published name never holds a
        // half-written database.
        db.vacuumInto(staging);
    } catch (const DbError& e) {
        QFile::remove(staging);
        return u"The master chat database cannot be published: "_s + e.message();
    }
    QString error;
    // The staging copy is removed on failure so the next run starts without it. An empty return
    // means success.
    if (!paths::replaceFile(staging, target, error)) {
        QFile::remove(staging);
        return u"The published chat database cannot be replaced: "_s + error;
    }
    return {};
}

} // namespace drav::chat

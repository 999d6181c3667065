#pragma once

#include <QList>
#include <QString>

namespace drav::chat {

// What one collection did.
struct CollectReport
{
    struct Rejected
    {
        QString file;
        QString reason;
    };
    QStringList stored; // file names taken into the master chat database, in the order stored
    QList<Rejected> rejected;
    QString error; // the master chat database could not be written: nothing was stored or moved
    bool ok() const { return error.isEmpty(); }
};

// The company's side of the branch messages: reads every *.json file of fromFolder (in name order), checks
// each (size, encoding, JSON shape, field lengths, no control characters, no control rows), stores the good
// ones into the master chat database in one transaction with bound values (a message already stored, with the
// same moment, user and text, is not stored again), and then moves each file into
// fromFolder/done or fromFolder/rejected (with a "<name>.reason.txt" beside a rejected one). Nothing in a
// file is ever run.
CollectReport collectChatFiles(const QString& fromFolder, const QString& masterChat);

// Writes a compacted copy of the master chat database as folder/chatter.mdb for the chat agents to fetch,
// replacing the previous copy in one step. Empty on success, else why not.
QString publishChat(const QString& masterChat, const QString& folder);

} // namespace drav::chat

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Builders and readers shared by the agent tests.
namespace drav::test {

// A server folder with Holvard/holvard.mdb and chatter.mdb, and for the branch one folder per year holding
// KORB.mdb, KORBSMS.mdb and KORBTMP.mdb, each marked with its year (see yearMarkOf), plus an empty Pictures
// folder.
void makeServerFolder(const QString& serverFolder, const QString& branch, const QList<int>& years);

// The year a database made by makeServerFolder was marked with; empty when the file is not such a
// database. Works for all three kinds.
QString yearMarkOf(const QString& databasePath);

// Adds a few pages of rows to a database and then overwrites the start of the page in the middle of the
// file, as a failing disk or a torn write over the network would: the file still opens and copies, and the
// engine's integrity check finds the page damaged.
void damageMiddlePage(const QString& databasePath);

// Chat rows as "user: message", in autoid order.
QStringList chatRows(const QString& chatDatabase);
QStringList onlineUsers(const QString& chatDatabase);
// Makes a chat database (when missing) and appends rows given as "user: message".
void addChatRows(const QString& chatDatabase, const QStringList& rows);
void addOnlineUsers(const QString& chatDatabase, const QStringList& users);

// Writes a file and sets its modification time.
void writeFileAt(const QString& path, const QByteArray& content, const QDateTime& modified);

// The file names of a folder, sorted; empty when it does not exist.
QStringList fileNames(const QString& folder);

} // namespace drav::test

/*
 * Sets up a Holvard folder with a freshly created chat database and a clock fixed at 14:05:09 on
 * 2026-12-13, then offers helpers over them: contexts for a user, posters wired to the recording
 * sender, actions and prompter, and direct reads and writes of the chat store. Every store helper
 * opens its own Database connection, so rows written through one are read back by the next.
 */
#include "ChatFixture.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"

#include <QDir>

namespace drav::chat::test {

using namespace Qt::StringLiterals;

ChatFixture::ChatFixture()
    : holvard(env.path(u"server/Holvard"_s))
    , chatDatabase(holvard + u"/chatter.mdb"_s)
    , clock(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)))
{
    QDir().mkpath(holvard);
    schema::createDatabaseFile(chatDatabase, schema::DbKind::Chat);
}

ChatContext ChatFixture::context(const QString& user, int level, bool online) const
{
    ChatContext context;
    context.user = user;
    context.level = level;
    context.online = online;
    // Only an offline context carries an outlet; an online one leaves it empty.
    context.outlet = online ? QString() : u"NORTH"_s;
    context.version = u"v5.1"_s;
    context.chatDatabase = chatDatabase;
    context.holvardFolder = holvard;
    context.programFolder = env.path(u"root/Systems"_s);
    return context;
}

ChatPoster ChatFixture::poster(const ChatContext& context)
{
    return ChatPoster(context, settings, prompter, clock, sender, actions,
        [this](const QString& program, const QStringList& arguments, const QString&) {
            started.append({ program, arguments });
            return true;
        });
}

QList<ChatRow> ChatFixture::seed(const QList<ChatRow>& rows)
{
    Database db(chatDatabase);
    ChatStore store(db);
    for (const ChatRow& r : rows)
        store.insert(r.datez, r.userz, r.messagez);
    return store.rowsAfter(0);
}

QList<ChatRow> ChatFixture::rows() const
{
    Database db(chatDatabase);
    return ChatStore(db).rowsAfter(0);
}

QStringList ChatFixture::online() const
{
    Database db(chatDatabase);
    return ChatStore(db).onlineUsers();
}

ChatRow row(const QString& when, const QString& user, const QString& message)
{
    ChatRow r;
    r.datez = fromStorageDateTime(when);
    r.userz = user;
    r.messagez = message;
    return r;
}

} // namespace drav::chat::test

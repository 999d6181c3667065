#pragma once

#include "chat/ChatStore.h"
#include "chat/PostMes.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace drav::chat::test {

// Keeps what would have gone to the company.
class RecordingSender : public ChatSender
{
public:
    bool send(const ChatHandOver& message) override
    {
        sent.append(message);
        return reachable;
    }
    QList<ChatHandOver> sent;
    bool reachable = true;
};

class RecordingActions : public ChatActions
{
public:
    void printChatLog(const QString& database) override { printed.append(database); }
    void publicMessageChanged(bool shown) override { publicChanges.append(shown); }
    QStringList printed;
    QList<bool> publicChanges;
};

// A server folder with an empty chat database, a fixed clock and recording services.
class ChatFixture
{
public:
    ChatFixture();

    // A context for a user of the level at branch NORTH (or online).
    ChatContext context(const QString& user, int level, bool online = false) const;
    ChatPoster poster(const ChatContext& context);

    // Adds rows (as they would come from the company) and returns them as stored.
    QList<ChatRow> seed(const QList<ChatRow>& rows);
    QList<ChatRow> rows() const;
    QStringList online() const;

    drav::test::TestEnvironment env;
    Settings settings; // after env: it lives in the test's folder
    QString holvard;
    QString chatDatabase;
    FixedClock clock;
    drav::test::ScriptedPrompter prompter;
    RecordingSender sender;
    RecordingActions actions;
    QList<QPair<QString, QStringList>> started;
};

ChatRow row(const QString& when, const QString& user, const QString& message);

} // namespace drav::chat::test

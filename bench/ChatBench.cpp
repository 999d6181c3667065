// The chat pane: a full redraw of 2,000 rows (read, bubbles, layout and painting), an incremental poll with
// nothing new, and the memory of 10,000 polls.
#include "chat/ChatRoom.h"
#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "chat/ui/ChatView.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Prompter.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace drav;
using namespace Qt::StringLiterals;

// Confirms every message box and answers no input, so no dialog can block a run.
class SilentPrompter : public Prompter
{
public:
    int showMessage(const Message&) override { return 0; }
    bool messageBox(Icon, const QString&, bool, bool) override { return true; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

// Sending reports success without anything leaving the process.
class NoSender : public chat::ChatSender
{
public:
    bool send(const chat::ChatHandOver&) override { return true; }
};

// Printing and public-message changes are ignored.
class NoActions : public chat::ChatActions
{
public:
    void printChatLog(const QString&) override { }
    void publicMessageChanged(bool) override { }
};

// A chat database of rows over twenty days, messages of varied length from five users.
struct ChatData
{
    explicit ChatData(int rows)
    {
        // Each data set points the settings folder at its own temporary folder, so the one built
        // last decides where settings go.
        qputenv("DRAVENLE_CONFIG_DIR", dir.path().toUtf8());
        path = dir.path() + u"/chatter.mdb"_s;
        schema::createDatabaseFile(path, schema::DbKind::Chat);
        Database db(path);
        chat::ChatStore store(db);
        Transaction transaction(db);
        const QStringList users { u"ANA"_s, u"BEN"_s, u"CARL"_s, u"DINA"_s, u"ED"_s };
        const QDateTime start(QDate(2026, 11, 1), QTime(8, 0));
        for (int i = 0; i < rows; ++i) {
            // Users rotate through five names, so ANA writes rows 0, 5, 10 and on; the text gets 0
            // to 11 repeats of its tail, e.g. row 13 gets one.
            const QString user = users[i % users.size()];
            QString text = u"message number %1 about the stock of the day"_s.arg(i);
            text += QString(u" and more words"_s).repeated(i % 12);
            // Rows are 15 minutes apart, so 2,000 rows span about 20.8 days from 1 November; every
            // 40th row, 50 of 2,000, is a join notice instead of a message.
            store.insert(
                start.addSecs(i * 900), user, i % 40 == 0 ? chat::joinText(user) : text + u" -NORTH v5.1"_s);
        }
        transaction.commit();
    }

    // The viewer is ANA at level 3 from NORTH with v5.1, the outlet and version that every
    // ordinary message ends with.
    chat::ChatContext context() const
    {
        chat::ChatContext c;
        c.user = u"ANA"_s;
        c.level = 3;
        c.outlet = u"NORTH"_s;
        c.version = u"v5.1"_s;
        c.chatDatabase = path;
        c.holvardFolder = dir.path();
        return c;
    }

    QTemporaryDir dir;
    QString path;
};

struct Room
{
    // Members are built in declaration order, so settings, prompter, clock, sender and actions
    // exist before room is given them.
    explicit Room(const ChatData& data)
        : settings()
        , room(data.context(), settings, prompter, clock, sender, actions)
    {
        view.resize(420, 640);
        // The view draws the room's conversation from here on.
        view.setConversation(&room.conversation());
    }
    Settings settings;
    SilentPrompter prompter;
    FixedClock clock { QDateTime(QDate(2026, 12, 1), QTime(9, 0)) };
    NoSender sender;
    NoActions actions;
    chat::ChatRoom room;
    ui::ChatView view;
};

void BM_FullRedraw2000Rows(benchmark::State& state)
{
    ChatData data(2000);
    Room r(data);
    for (auto _ : state) {
        // Each pass rereads the room, resets the view and grabs a pixmap, so the bubbles, layout
        // and painting all run.
        r.room.redraw(u"Dravenle"_s);
        r.view.conversationReset();
        benchmark::DoNotOptimize(r.view.grab());
    }
    state.counters["bubbles"] = double(r.room.conversation().bubbles().size());
}
BENCHMARK(BM_FullRedraw2000Rows)->Unit(benchmark::kMillisecond);

void BM_PollNothingNew(benchmark::State& state)
{
    ChatData data(2000);
    Room r(data);
    // Filled once before the loop, so each poll finds no new rows; the view is only told to grow
    // if some arrive.
    r.room.redraw(u"Dravenle"_s);
    r.view.conversationReset();
    for (auto _ : state) {
        const chat::PollResult result = r.room.poll(u"Dravenle"_s);
        if (result.newRows > 0)
            r.view.conversationGrew();
        benchmark::DoNotOptimize(result.newRows);
    }
}
BENCHMARK(BM_PollNothingNew)->Unit(benchmark::kMicrosecond);

long residentKilobytes()
{
    // The file exists only on Linux; elsewhere the open fails and 0 is returned.
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages; times 4 assumes 4 KiB pages, e.g. 25,000 pages gives
    // 100,000 kB.
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// 10,000 polls with nothing new: the resident size before and after (they should match).
void BM_TenThousandPollsMemory(benchmark::State& state)
{
    ChatData data(2000);
    Room r(data);
    r.room.redraw(u"Dravenle"_s);
    r.view.conversationReset();
    long before = 0;
    long after = 0;
    for (auto _ : state) {
        // 1,000 warm-up polls come first, so one-time allocations land before the first reading.
        for (int i = 0; i < 1000; ++i)
            r.room.poll(u"Dravenle"_s);
        before = residentKilobytes();
        for (int i = 0; i < 10000; ++i)
            r.room.poll(u"Dravenle"_s);
        after = residentKilobytes();
    }
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(after);
    state.counters["bubbles"] = double(r.room.conversation().bubbles().size());
}
// One iteration, so both readings come from a single run of 10,000 polls.
BENCHMARK(BM_TenThousandPollsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, so the view can paint and be grabbed with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

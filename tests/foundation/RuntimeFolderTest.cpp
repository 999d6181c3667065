/*
 * Tests paths::usePrivateRuntimeFolder, which settles on a runtime folder for the user, names it
 * in XDG_RUNTIME_DIR and returns it. The fixture clears XDG_RUNTIME_DIR, points TMPDIR at a folder
 * inside the test environment and asks privateRuntimeFolderIn for the folder expected there. The
 * tests then check the folder's mode through lstat, that Qt takes it without a warning, and what
 * happens to an open, linked, replaced or missing folder. The environment is put back after each
 * test.
 */
#include "foundation/Paths.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace drav;

namespace {

// Uses lstat so a link reports itself and not its target. Returning 0 on failure makes S_ISDIR
// false and fails every mode comparison.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// Filled by collectMessage while it is the installed Qt message handler.
QStringList g_warnings;

void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_warnings << message;
}

// A run without a login session: no XDG_RUNTIME_DIR, and the temporary folder inside the test's own.
class RuntimeFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved so TearDown can restore the environment the tests were started with.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_oldTemp = qgetenv("TMPDIR");
        temp = env.path(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        // Computed after TMPDIR points at temp, so it names the folder usePrivateRuntimeFolder is
        // expected to pick there.
        expected = paths::privateRuntimeFolderIn(temp);
    }

    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        // qgetenv gives the same empty value for an unset and an empty variable, so an empty saved
        // value is restored as unset.
        if (m_oldRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", m_oldTemp);
        if (m_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
    }

    test::TestEnvironment env;
    QString temp;
    QString expected;

private:
    QByteArray m_oldRuntime;
    QByteArray m_oldTemp;
};

} // namespace

TEST_F(RuntimeFolderTest, WithoutOneAnOwnerOnlyFolderIsMadeAndQtTakesItWithoutAWarning)
{
    const QString folder = paths::usePrivateRuntimeFolder();
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));
    // Only the owner may read, write or enter the folder; masking with 07777 also keeps the set-id
    // and sticky bits in the comparison.
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));

    g_warnings.clear();
    // Collects any message Qt prints while resolving the runtime location, such as one about the
    // folder's owner or permissions.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The previous handler is restored before the checks so that later output reaches it.
    qInstallMessageHandler(previous);
    EXPECT_EQ(location, folder);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();

    // The next run finds it named and keeps it.
    EXPECT_EQ(paths::usePrivateRuntimeFolder(), folder);
}

TEST_F(RuntimeFolderTest, AFolderLeftOpenToOthersIsClosed)
{
    ASSERT_TRUE(QDir().mkpath(expected));
    ::chmod(QFile::encodeName(expected).constData(), 0777);
    // A folder already at the expected place but open to everyone is kept, and its mode is lowered
    // to 0700.
    EXPECT_EQ(paths::usePrivateRuntimeFolder(), expected);
    EXPECT_EQ(modeOf(expected) & 07777, mode_t(0700));
}

// Someone who can write to the temporary folder may put a link or a file where the folder goes: the run then
// works in a fresh folder of its own and writes nothing through the link.
TEST_F(RuntimeFolderTest, ALinkOrAFileInThePlaceOfTheFolderIsNotUsed)
{
    const QString elsewhere = env.path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (bool link : { true, false }) {
        SCOPED_TRACE(link ? "link" : "file");
        // Removes what the previous round left at the expected place.
        QFile::remove(expected);
        if (link)
            ASSERT_TRUE(QFile::link(elsewhere, expected));
        else
            test::writeFile(expected, "not a folder");
        // The previous round set the variable, so it is cleared to start again without one.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString folder = paths::usePrivateRuntimeFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_NE(folder, expected);
        // The fresh folder is named as the expected one followed by a dash and more characters.
        EXPECT_TRUE(folder.startsWith(expected + QLatin1Char('-'))) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(modeOf(folder)));
        EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
        // Nothing was written through the link into its target.
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
    }
}

TEST_F(RuntimeFolderTest, ANamedFolderIsKeptOnlyWhenItIsARealFolderOfTheUser)
{
    const QString own = env.path(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(own));
    ::chmod(QFile::encodeName(own).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    // A folder of the user with mode 0700 named in XDG_RUNTIME_DIR is returned unchanged.
    EXPECT_EQ(paths::usePrivateRuntimeFolder(), own);

    // A named folder that does not exist gives way to the private folder under TMPDIR, which then
    // replaces the variable.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.path(QStringLiteral("gone"))));
    EXPECT_EQ(paths::usePrivateRuntimeFolder(), expected);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected);
}

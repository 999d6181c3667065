#include "foundation/SingleInstance.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace drav {
namespace {

// Both placements of the lock: once per user and PC in the temporary folder (the main program), once per
// installation in a folder (the agents).
TEST(SingleInstance, ASecondCopyCannotTakeTheLock)
{
    test::TestEnvironment env;
    const QString name = QStringLiteral("DravenleTest-%1").arg(QCoreApplication::applicationPid());
    struct Case
    {
        const char* placement;
        std::function<std::unique_ptr<SingleInstance>()> make;
        QString lockPath;
    };
    const Case cases[] = {
        { "per user", [&] { return std::make_unique<SingleInstance>(name); },
            SingleInstance::lockPathFor(name) },
        { "in a folder", [&] { return std::make_unique<SingleInstance>(env.root(), name); },
            QDir(env.root()).filePath(name + QStringLiteral(".lock")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        auto first = c.make();
        EXPECT_EQ(
            QDir::cleanPath(first->lockPath()).toStdString(), QDir::cleanPath(c.lockPath).toStdString());
        ASSERT_TRUE(first->acquire());
        EXPECT_TRUE(QFileInfo::exists(c.lockPath));
        EXPECT_TRUE(first->acquire());
        {
            auto second = c.make();
            EXPECT_FALSE(second->acquire());
        }
        EXPECT_TRUE(first->acquire()); // the refused copy did not remove the lock
        first.reset();
        EXPECT_FALSE(QFileInfo::exists(c.lockPath)); // released when the holder ends
        auto next = c.make();
        EXPECT_TRUE(next->acquire());
    }
}

} // namespace
} // namespace drav

/*
 * Gives each test a temporary folder and points DRAVENLE_CONFIG_DIR at a config folder inside it,
 * restoring the previous value on destruction. It also provides small helpers to write and read
 * whole files.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace drav::test {

TestEnvironment::TestEnvironment()
{
    EXPECT_TRUE(m_dir.isValid());
    m_root = m_dir.path() + QStringLiteral("/test folder \u00d1");
    QDir().mkpath(m_root);
    // Whether the variable was set is recorded apart from its value, so a variable that was unset
    // is unset again afterwards, not left empty.
    m_hadConfig = qEnvironmentVariableIsSet("DRAVENLE_CONFIG_DIR");
    m_oldConfig = qgetenv("DRAVENLE_CONFIG_DIR");
    QDir().mkpath(configDir());
    qputenv("DRAVENLE_CONFIG_DIR", configDir().toUtf8());
}

TestEnvironment::~TestEnvironment()
{
    if (m_hadConfig)
        qputenv("DRAVENLE_CONFIG_DIR", m_oldConfig);
    else
        qunsetenv("DRAVENLE_CONFIG_DIR");
}

QString TestEnvironment::path(const QString& relative) const
{
    const QString full = m_root + QLatin1Char('/') + relative;
    // Only the parents are created. path("a/b/c.db") makes <root>/a/b but not the file itself.
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
}

QString TestEnvironment::configDir() const
{
    return m_root + QStringLiteral("/config");
}

QString TestEnvironment::buildRoot()
{
    return QString::fromUtf8(DRAV_BUILD_ROOT_DIR);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open ends this helper only; the calling test continues unless it checks for a fatal
    // failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace drav::test

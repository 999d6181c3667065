#pragma once

#include <QString>
#include <QTemporaryDir>

namespace drav::test {

// A private folder for one test. Its path holds a blank and a non-ASCII letter on purpose, so every test
// also proves that such paths work. The settings store is redirected into it for the test's lifetime.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The test's own folder (no trailing separator).
    QString root() const { return m_root; }
    // A path inside the test's folder; parent folders are created.
    QString path(const QString& relative) const;
    // The settings folder the store was redirected to.
    QString configDir() const;
    // The folder of the built installation tree (the build's root/ folder).
    static QString buildRoot();

private:
    QTemporaryDir m_dir;
    QString m_root;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
};

// Writes text into a file, replacing it (parent folders are created).
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

} // namespace drav::test

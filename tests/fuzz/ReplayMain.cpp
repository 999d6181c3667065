// Feeds every file of the given folders (searched recursively) to every fuzz target of this program, one
// after the other, and says how many it ran. A crash, a sanitizer report or a hang ends the program and fails
// the test that runs it; the file being read is printed first so the failure names its input.
#include "FuzzTarget.h"

#include <QDirIterator>
#include <QFile>
#include <cstdio>
#include <map>
#include <string>

namespace drav::fuzz {

namespace {

std::map<std::string, Entry>& targets()
{
    static std::map<std::string, Entry> all;
    return all;
}

} // namespace

bool registerTarget(const char* name, Entry entry)
{
    targets().emplace(name, entry);
    return true;
}

} // namespace drav::fuzz

int main(int argc, char** argv)
{
    using namespace drav::fuzz;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER... (runs every file through every target)\n", argv[0]);
        return 2;
    }
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    if (files.isEmpty() || targets().empty()) {
        std::fprintf(stderr, "nothing to replay: %lld files, %zu targets\n", qlonglong(files.size()),
            targets().size());
        return 1;
    }
    long runs = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        for (const auto& [name, entry] : targets()) {
            std::fprintf(stderr, "%s <- %s\n", name.c_str(), qPrintable(path));
            entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++runs;
        }
    }
    std::printf("replayed %lld corpus files through %zu targets: %ld runs\n", qlonglong(files.size()),
        targets().size(), runs);
    return 0;
}

// The settings file (MORDRAVEN.conf): every key the programs know read through the store's typed readers.
#include "../FuzzTarget.h"
#include "foundation/Settings.h"

#include <QDate>
#include <QDir>
#include <QFile>

DRAV_FUZZ_TARGET(settings_file)
{
    // A folder of its own for each input, so that no cached reading of an earlier one is seen.
    static int input = 0;
    const QString folder = drav::fuzz::scratchFolder() + QStringLiteral("/settings-%1").arg(++input);
    drav::fuzz::writeScratchFile(
        QStringLiteral("settings-%1/MORDRAVEN/MORDRAVEN.conf").arg(input), data, size);
    const QByteArray previous = qgetenv("DRAVENLE_CONFIG_DIR");
    qputenv("DRAVENLE_CONFIG_DIR", QFile::encodeName(folder));
    {
        const drav::Settings settings;
        for (const drav::SettingKey& key : drav::Settings::knownSettings()) {
            settings.readText(key.section, key.key, key.defaultValue);
            settings.readNumber(key.section, key.key, 0);
            settings.readYesNo(key.section, key.key, false);
            settings.readDate(key.section, key.key, QDate(2026, 3, 10));
            settings.readColor(key.section, key.key, 0);
        }
        for (int option = 0; option < drav::Settings::SystemOptionCount; ++option) {
            settings.option(drav::SystemOption(option), drav::OptionRead::ExactlyOne);
            settings.option(drav::SystemOption(option), drav::OptionRead::AnyNonZero);
        }
    }
    qputenv("DRAVENLE_CONFIG_DIR", previous);
    QDir(folder).removeRecursively();
    return 0;
}

#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace drav::test {

// A library database with one area, description, type, item and price, made with the project's layout.
void makeLibrary(const QString& path, const QString& itemCode = QStringLiteral("00000001"),
    const QString& itemName = QStringLiteral("LOTION 100ML"));
// An empty file of the kind's layout.
void makeFile(const QString& path, int kind);
// Runs statements without values on a file (building hostile files).
void runOn(const QString& path, const QString& sql);
qint64 countIn(const QString& path, const QString& sql);
QString textIn(const QString& path, const QString& sql);

// Every file under a folder with a checksum of its bytes, by path relative to the folder.
QMap<QString, QByteArray> checksums(const QString& folder);

} // namespace drav::test

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace drav::backup {

// The list of a backup folder's files: manifest.json beside them. Each file by its path relative to the
// server folder (with "/" between folders), its size and its SHA-256, so a restore can prove that nothing
// was lost or changed on the way.
inline constexpr char16_t ManifestFileName[] = u"manifest.json";

struct ManifestEntry
{
    QString path; // relative, "Holvard/holvard.mdb", "DataServ/MAIN/2026/KORB.mdb"
    qint64 size = 0;
    QString sha256; // lower-case hex
    bool database = false; // copied with the engine's backup and checked with integrity_check
};

struct Manifest
{
    QString branch;
    QDateTime created;
    QString serverFolder; // where the backup was taken from
    QList<ManifestEntry> files;
};

QByteArray manifestJson(const Manifest& manifest);
// Reads a manifest; nothing (and error says why) when the file is missing, is not JSON of this layout, or
// names a path that could leave the folder it is restored into.
std::optional<Manifest> readManifest(const QString& file, QString& error);

// Whether a relative path may be written under a target folder: no absolute path, no "..", no "\",
// under Holvard/ or DataServ/.
bool safeRelativePath(const QString& path);

// The SHA-256 of a file in lower-case hex, read in blocks; empty (and error says why) when it cannot be
// read.
QString sha256Of(const QString& file, QString& error);

// Whether a file is a database of the engine (its header says so).
bool isDatabaseFile(const QString& file);

} // namespace drav::backup

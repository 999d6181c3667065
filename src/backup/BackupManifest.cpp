/*
 * Writes a backup's manifest as JSON and reads it back, and checks files against it. manifestJson
 * turns a Manifest into indented JSON. readManifest parses it and refuses the whole manifest at
 * the first entry whose path leaves Holvard/ or DataServ/ or that lacks a size or a checksum.
 * sha256Of and isDatabaseFile inspect files on disk to supply an entry's checksum and database
 * flag.
 */
#include "backup/BackupManifest.h"

#include "foundation/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace drav::backup {

using namespace Qt::StringLiterals;

QByteArray manifestJson(const Manifest& manifest)
{
    QJsonArray files;
    for (const ManifestEntry& entry : manifest.files)
        files.append(QJsonObject { { u"path"_s, entry.path }, { u"size"_s, entry.size },
            { u"sha256"_s, entry.sha256 }, { u"database"_s, entry.database } });
    const QJsonObject root { { u"branch"_s, manifest.branch },
        { u"created"_s, manifest.created.toString(Qt::ISODate) },
        { u"serverFolder"_s, manifest.serverFolder }, { u"files"_s, files } };
    // Indented output keeps the manifest readable by hand; the created time is written as ISO
    // 8601, the form readManifest parses.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool safeRelativePath(const QString& path)
{
    // A leading "/", any backslash or any colon is refused, so absolute paths, Windows separators
    // and drive letters such as "C:" never reach the split below.
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':'))
        return false;
    // Empty, "." or ".." parts are refused, which also catches doubled or trailing slashes:
    // "Holvard//x" splits into an empty middle part.
    const QStringList parts = path.split(u'/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"."_s || part == u".."_s)
            return false;
    // There must be a top folder and a name under it: "Holvard" alone fails, while
    // "Holvard/holvard.mdb" passes.
    if (parts.size() < 2)
        return false;
    // The comparison is case-sensitive, so the top folder must match the name exactly.
    return parts.first() == paths::text(paths::name::Holvard)
        || parts.first() == paths::text(paths::name::DataServ);
}

std::optional<Manifest> readManifest(const QString& file, QString& error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = u"The backup has no readable "_s + paths::text(ManifestFileName) + u" ("_s + in.errorString()
            + u")."_s;
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        error = u"The backup's "_s + paths::text(ManifestFileName) + u" is damaged: "_s + parse.errorString()
            + u"."_s;
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    Manifest manifest;
    manifest.branch = root.value(u"branch"_s).toString();
    // An unreadable created value gives an invalid QDateTime rather than an error.
    manifest.created = QDateTime::fromString(root.value(u"created"_s).toString(), Qt::ISODate);
    manifest.serverFolder = root.value(u"serverFolder"_s).toString();
    const QJsonValue files = root.value(u"files"_s);
    // An empty list is refused just like a missing one, so a manifest that proves nothing is never
    // accepted.
    if (!files.isArray() || files.toArray().isEmpty()) {
        error = u"The backup's "_s + paths::text(ManifestFileName) + u" lists no files."_s;
        return std::nullopt;
    }
    for (const QJsonValue& value : files.toArray()) {
        const QJsonObject o = value.toObject();
        // A missing size becomes -1 and a missing checksum becomes an empty string, so both fail
        // the check below. The checksum is lower-cased to match sha256Of's hex.
        ManifestEntry entry { o.value(u"path"_s).toString(), o.value(u"size"_s).toInteger(-1),
            o.value(u"sha256"_s).toString().toLower(), o.value(u"database"_s).toBool() };
        if (!safeRelativePath(entry.path)) {
            error = u"The backup's "_s + paths::text(ManifestFileName)
                + u" names a path outside the server folder: "_s + entry.path;
            return std::nullopt;
        }
        // A SHA-256 is 32 bytes, which is 64 hex characters.
        if (entry.size < 0 || entry.sha256.size() != 64) {
            error = u"The backup's "_s + paths::text(ManifestFileName) + u" has no size or checksum for "_s
                + entry.path + u"."_s;
            return std::nullopt;
        }
        manifest.files << entry;
    }
    return manifest;
}

QString sha256Of(const QString& file, QString& error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = u"Cannot read "_s + file + u": "_s + in.errorString();
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open device in blocks up to its end, so a large database is never held
    // whole in memory; a read failure makes it return false.
    if (!hash.addData(&in)) {
        error = u"Cannot read "_s + file + u": "_s + in.errorString();
        return {};
    }
    // toHex gives lower-case hex, the same form readManifest lower-cases stored checksums to.
    return QString::fromLatin1(hash.result().toHex());
}

bool isDatabaseFile(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The first 16 bytes of an SQLite database are the text "SQLite format 3" followed by a zero
    // byte. A shorter or unreadable file gives false.
    return in.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace drav::backup

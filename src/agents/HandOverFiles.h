#pragma once

#include <QString>
#include <optional>

namespace drav::agents {

// What servpath.txt names.
struct ServerPathInfo
{
    QString value; // the first line as read, trimmed; empty when the file is missing or blank
    QString serverFolder; // value ending with a separator; empty unless valid
    bool valid = false; // the folder holds Holvard/holvard.mdb (names compared without regard to case)
};

// What param.txt hands the service programs.
struct ServiceParameters
{
    int intervalMs = 0;
    QString branch;
};

// The one-line text files the launcher and the agents pass each other in the installation root:
// servpath.txt (server folder), FTPPath.txt (connected online server), param.txt (interval and branch of
// the services) and check.txt (recovery copy of the server folder). Each is a single line ended by a line
// break and replaced whole on every write, so a reader sees the old line or the new one, never a mix.
class HandOverFiles
{
public:
    static constexpr char16_t ServPathFile[] = u"servpath.txt";
    static constexpr char16_t FtpPathFile[] = u"FTPPath.txt";
    static constexpr char16_t ParamFile[] = u"param.txt";
    static constexpr char16_t CheckFile[] = u"check.txt";
    // param.txt gives the interval as exactly seven digits.
    static constexpr int MaxIntervalMs = 9'999'999;

    explicit HandOverFiles(QString installRoot);

    const QString& installRoot() const { return m_root; }
    // The file of that name in the installation root (an existing file in another case is found too).
    QString filePath(const QString& name) const;

    // The first line of a hand-over file, without its line break; empty when the file is missing.
    QString firstLine(const QString& name) const;

    // The server folder of servpath.txt. Valid only when it is not empty and the folder holds
    // Holvard/holvard.mdb.
    ServerPathInfo GetServPathInfo() const;
    // The server number of FTPPath.txt: "1" or "2", anything else (a missing file, "0", a blank line) empty,
    // which selects server 1.
    QString GetFTPPathInfo() const;

    // param.txt: the interval in milliseconds as seven digits with leading zeros, then the branch name
    // ("0300000NORTH"). Nothing when the file is missing or the line does not read.
    std::optional<ServiceParameters> readServiceParameters() const;
    static std::optional<ServiceParameters> parseServiceParameters(const QString& line);
    static QString formatServiceParameters(const ServiceParameters& parameters);

    // Writers, for the launcher and for tests. False when the value cannot be written (an interval that
    // does not fit seven digits, a file that cannot be replaced).
    bool writeServiceParameters(const ServiceParameters& parameters) const;
    bool writeServerFolder(const QString& serverFolder) const;
    bool writeServerNumber(const QString& serverNumber) const;
    bool writeLine(const QString& name, const QString& line) const;

    // The same one-line reading and writing for a file named by its whole path (the branch file, the
    // versions file, check.txt read before the installation root is known).
    static QString firstLineOf(const QString& path);
    static bool writeLineTo(const QString& path, const QString& line);

private:
    QString m_root;
};

} // namespace drav::agents

#include "records/DeletionLog.h"

#include "foundation/Formats.h"

#include <QFile>

namespace drav {

QString deletionLogLine(const QString& branch, const QString& year, RecordKind kind, const QString& number,
    const QString& userName, const QDateTime& when)
{
    // " TRA# ", " DR# ", " STR# ", " REP# " by the document's word; " ID# " for a member.
    const QString tag = isDocumentKind(kind)
        ? QLatin1Char(' ') + QString::fromLatin1(documentTables(kind).word) + QStringLiteral("# ")
        : QStringLiteral(" ID# ");
    return branch + QLatin1Char(' ') + year + tag + number + QStringLiteral(" DELETED by ") + userName
        + QStringLiteral(" on ") + formatDate(when.date(), patterns::shortDate) + QLatin1Char(' ')
        + formatTime(when.time(), patterns::logTime) + QLatin1Char('.');
}

bool ReadWriteSpy(const QString& deletionLog, const QString& branch, const QString& year, RecordKind kind,
    const QString& number, const QString& userName, const QDateTime& when)
{
    QFile file(deletionLog);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // One write per line, so lines of two PCs appending at once never interleave.
    const QByteArray line
        = (deletionLogLine(branch, year, kind, number, userName, when) + QLatin1Char('\n')).toUtf8();
    return file.write(line) == line.size();
}

} // namespace drav

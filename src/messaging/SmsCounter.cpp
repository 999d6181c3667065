#include "messaging/SmsCounter.h"

#include "foundation/Formats.h"
#include "foundation/Settings.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// Several PCs write the file without locking; the last writer wins, and a failed write only loses the count.
// A plain write (no flush to the disk) keeps a batch of alerts from waiting on the disk for each count.
void writeCount(const QString& file, const QString& text)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(text.toLatin1() + "\r\n");
}

} // namespace

QString CountSentToday(const QString& counterFile, Settings& settings, const QDate& today, bool increment)
{
    const QString start = increment ? u"1"_s : u"0"_s;
    QFile in(counterFile);
    if (!in.exists()) {
        writeCount(counterFile, start);
        return start;
    }
    qint64 count = 0;
    if (in.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qint64 read = QString::fromLatin1(in.readLine()).trimmed().toLongLong(&ok);
        count = ok && read >= 0 ? read : 0;
        in.close();
    }
    if (settings.fleaTickDateSMS() == formatDate(today, patterns::numericDate)) {
        if (!increment)
            return formatNumber(double(count), patterns::count);
        const QString next = QString::number(count + 1);
        writeCount(counterFile, next);
        return next;
    }
    settings.setFleaTickDateSMS(today);
    writeCount(counterFile, start);
    return start;
}

} // namespace drav

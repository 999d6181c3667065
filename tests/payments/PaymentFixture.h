#pragma once

#include "BranchFixture.h"

#include <QTime>
#include <QVariant>

namespace drav::test {

// A branch for the cashier's payments: a private report database, a 2 % surcharge on any amount due, and
// member 000002 DELA CRUZ, JUAN (SPONSOR) DIAZ of status "1" who buys on credit. Today is 03/10/2026 10:00.
class PaymentFixture : public BranchFixture
{
protected:
    PaymentFixture();

    // A T.R.A. header written directly with its stored nets.
    void addTraRow(const QString& number, const QString& member, const QDate& date, const QString& type,
        const QString& recdesc, const QDate& dueDate, double nets, const QTime& time = QTime(9, 0),
        const QString& outlet = QStringLiteral("900001"), double discount = 0);
    // A payment row of OFR.
    void addPayment(const QString& orno, const QString& member, const QDate& dueDate, const QDate& date,
        double amount, const QString& tradesc = QStringLiteral("OTC"),
        const QString& charpay = QStringLiteral("CASH"), double promptz = 0, double surcharge = 0,
        const QString& area = QStringLiteral("900001"));
    void setToday(const QDate& date, const QTime& time = QTime(10, 0));

    QList<QVariantList> rows(const QString& path, const std::string& sql) const;
    QString templateFolder() const;
    // The text of a PDF as pdftotext lays it out (-layout); empty when the tool fails.
    static QString pdfText(const QString& pdf);

    QString reportDatabase;
    static inline const QString Sub = QStringLiteral("\u00BA");
};

} // namespace drav::test

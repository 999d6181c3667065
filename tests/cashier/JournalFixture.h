#pragma once

#include "BranchFixture.h"
#include "cashier/AccountJournal.h"

#include <QTime>
#include <QVariant>

namespace drav::test {

// A branch with a report database and the volume discount and surcharge brackets of the library:
// group 1 (HEALTH) 5 % from 5,000.00; group 2 (REGULAR) 10 % from 1,000.00; group 3 in two types
// (COSMETICS, FRAGRANCE) 3 % from 1.00; surcharge 2 % on any amount. Items besides the branch fixture's:
// 20000045 of type 45 (group 3) and 20000080 of type 80 (no group). Member 000002 (status "1", credit
// limit 5,000.00) buys; 000003 has status "2" (no volume discount).
class JournalFixture : public BranchFixture
{
protected:
    JournalFixture();

    // A T.R.A. header written directly, with its stored nets and prompt (null when negative).
    void addTraRow(const QString& number, const QString& member, const QDate& date, const QTime& time,
        const QString& type, const QString& recdesc, const QDate& dueDate, double nets, double prompt = -1,
        const QString& outlet = QStringLiteral("900001"));
    // One item line of a T.R.A. with its net amount (quantity 1).
    void addItem(
        const QString& number, const QString& item, double net, const QString& desc = QStringLiteral("ITEM"));
    // A payment row of OFR.
    void addPayment(const QString& orno, const QString& member, const QDate& dueDate, const QDate& date,
        const QTime& time, double amount, const QString& charpay = QStringLiteral("CASH"),
        const QString& tradesc = QStringLiteral("OTC"), double promptz = 0, double surcharge = 0,
        const QString& remarks = {});

    // The cashier display's context as of a date: dues view, payments at any date, hold mark kept.
    AccountContext displayContext(const QDate& asOf);
    // The print context of a T.R.A. (not the dues view, payments cut, hold mark maintained).
    AccountContext printContext(const QDate& asOf);

    // A value of the report database (first row of a single-value query).
    QVariant report(const std::string& sql) const;
    QList<QVariantList> reportRows(const std::string& sql) const;

    AccountFiles files;
    static inline const QString Sub = QStringLiteral("\u00BA");
};

} // namespace drav::test

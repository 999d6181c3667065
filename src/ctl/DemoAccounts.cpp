#include "ctl/DemoAccounts.h"

#include "cashier/AccountJournal.h"
#include "cashier/TraAccountComputation.h"
#include "ctl/CtlPrompter.h"
#include "duedates/DueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "payments/PaymentPosting.h"
#include "records/TraType.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// How a member with earlier credit purchases has paid them.
enum class Habit {
    PaysOnTime, // every due line paid on its due date: paid lines only
    PaysLate, // the first line paid after its due date with the surcharge; the second still open
    NeverPays, // nothing paid: past due, so the next T.R.A. is held
    PaysHalf, // half of the first line paid on its due date: past due with a payment
};

struct CreditMember
{
    QString code;
    QString statCode;
    QString itemCode;
    QString itemDesc;
    double price = 0;
};

QList<CreditMember> creditMembers(Database& korb)
{
    QList<CreditMember> members;
    Query q(korb,
        "SELECT t.NameCode, t.StatCode, d.itemcode, d.itemdesc, d.price FROM TRA t JOIN TRADetails d ON "
        "d.trano = "
        "t.TRANo WHERE t.tratype = 'OTC' AND substr(t.recdesc, -1) = ?1 GROUP BY t.NameCode ORDER BY "
        "t.NameCode",
        QString(QChar(0x00BA)));
    while (q.next())
        members.append({ q.text(0), q.text(1), q.text(2), q.text(3), q.number(4) });
    return members;
}

// Adds two earlier credit T.R.A.s of the year for the member, copied from one of the member's own.
// Returns their due dates.
QList<QDate> addEarlierPurchases(
    Database& korb, const QString& library, const CreditMember& m, const QDate& today, int& nextNumber)
{
    QList<QDate> dueDates;
    const QDate yearStart(today.year(), 1, 1);
    // Early in the year the two still fall on different days, so they have different due dates.
    const QDate dates[] = { qMin(today, qMax(yearStart, today.addDays(-115))),
        qMin(today, qMax(yearStart.addDays(14), today.addDays(-80))) };
    for (int i = 0; i < 2; ++i) {
        const QString number = u"%1"_s.arg(nextNumber++, 6, 10, QLatin1Char('0'));
        const QDate due = scheduledDueDate(library, m.statCode, dates[i]).value_or(dates[i].addDays(37));
        korb.exec(
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
            "recdesc, StatCode, tratype, upcode, updesc, discount, discount2, discount3, duedate) "
            "SELECT ?1, ?2, ?3, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, recdesc, StatCode, "
            "'OTC', upcode, updesc, 0, 0, 0, ?4 FROM TRA WHERE NameCode = ?5 AND tratype = 'OTC' "
            "ORDER BY Dates LIMIT 1",
            number, dates[i], u"10:%1:00"_s.arg(10 + i * 20), due, m.code);
        const double qty = 2 + i;
        korb.exec("INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
                  "grossamount, "
                  "discount, netamount) VALUES (?1, ?2, ?3, '001', ?4, 'REGULAR PRICE', ?5, ?6, 0, ?6)",
            number, m.itemCode, m.itemDesc, m.price, qty, roundToCents(qty * m.price));
        dueDates << due;
    }
    return dueDates;
}

// The T.R.A. print's computation (twice, as Submit/Preview runs it), holding the T.R.A. while its member has
// dues. Returns whether it was held.
bool computeSubmission(const AccountFiles& files, AccountContext& context, const QString& member,
    const QString& number, const QDate& date, bool cash)
{
    TraAccountComputation accounts(files, context);
    SubmissionTransaction submission(accounts, false);
    accounts.ComputeAccount(member, number, date, cash);
    const AccountState state = accounts.ComputeAccount(member, number, date, cash);
    submission.commit();
    return state != AccountState::Clear && (!cash || context.duesCheckOnCash);
}

struct SubmittedTra
{
    QString number;
    QString member;
    QDate date;
    bool cash = false;
};

QList<SubmittedTra> submittedTras(const QString& transactionDatabase, const QDate& before, const QDate& from)
{
    Database korb(transactionDatabase, Database::Mode::ReadOnly);
    Query q(korb,
        "SELECT TRANo, NameCode, Dates, tratype FROM TRA WHERE substr(recdesc, -1) = ?1 AND Dates >= ?2 "
        "AND Dates < ?3 ORDER BY Dates, times, TRANo",
        QString(QChar(0x00BA)), from, before);
    QList<SubmittedTra> list;
    while (q.next())
        list.append({ q.text(0), q.text(1), q.date(2), parseTraType(q.text(3).toUpper()) == TraType::Cash });
    return list;
}

// Pays the member's first unpaid ledger line through the cashier's rules: on the given date (today when
// later), the fraction of what is due. Returns whether a receipt was posted.
bool payFirstLine(
    PaymentPosting& cashier, const QString& member, const QDate& on, double fraction, const QDate& today)
{
    const std::optional<MemberAccountView> view = cashier.DisplayMember(member);
    if (!view || !view->paymentButton())
        return false;
    PaymentPanel panel;
    if (cashier.startLinePayment(*view, panel) || panel.kind == PaymentPanel::Kind::Closed)
        return false;
    const QDate date = qMin(on, today);
    if (cashier.applyPaymentDate(panel, formatDate(date, patterns::numericDate)))
        return false;
    panel.amount = formatNumber(roundHalfAway(panel.amountDue.toDouble() * fraction, 2), u"0.00"_s);
    panel.surcharge = formatNumber(fraction < 1 ? 0.0 : panel.settlement.surcharge.toDouble(), u"0.00"_s);
    return cashier.PostPayment(panel).done();
}

} // namespace

DemoAccountCounts seedDemoAccounts(const Session& session, const QDate& today)
{
    DemoAccountCounts counts;
    QTemporaryDir work;
    if (!work.isValid())
        throw DbError(DbError::Kind::Other, u"No temporary folder for the demo's account computations."_s);
    AccountFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        QDir(work.path()).filePath(u"dumrep.mdb"_s) };
    schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
    FixedClock clock(QDateTime(today, QTime(17, 0)));
    Settings settings;
    AccountContext context;
    context.readSettings(settings);
    context.clock = &clock;

    // Earlier purchases of the year for the members who buy on credit.
    QList<CreditMember> members;
    QMap<QString, QList<QDate>> earlierDue;
    {
        Database korb(files.transactionDatabase);
        Transaction tx(korb);
        members = creditMembers(korb);
        Query last(korb, "SELECT ifnull(max(CAST(substr(TRANo, -6) AS INTEGER)), 0) FROM TRA");
        int next = last.next() ? int(last.integer(0)) + 1 : 1;
        for (const CreditMember& m : members)
            earlierDue[m.code] = addEarlierPurchases(korb, files.libraryDatabase, m, today, next);
        tx.commit();
    }
    // The demo's documents of the last weeks start 45 days back; the earlier ones come before them.
    const QDate recent = qMax(QDate(today.year(), 1, 1), today.addDays(-45));
    for (const SubmittedTra& t :
        submittedTras(files.transactionDatabase, recent, QDate(today.year(), 1, 1))) {
        counts.held += computeSubmission(files, context, t.member, t.number, t.date, t.cash) ? 1 : 0;
        ++counts.submitted;
    }

    // The members pay as their habits go, before their recent purchases.
    CtlPrompter prompter(true);
    PaymentPosting cashier(session, settings, clock, prompter, files.reportDatabase);
    for (int i = 0; i < members.size(); ++i) {
        const QString& code = members.at(i).code;
        QList<JournalLine> open;
        if (const auto view = cashier.DisplayMember(code))
            for (const JournalLine& l : view->ledger)
                if (!l.paid && earlierDue.value(code).contains(l.dueDate)) // the recent purchases stay due
                    open << l;
        switch (static_cast<Habit>(i % 4)) {
        case Habit::PaysOnTime:
            for (const JournalLine& l : open)
                counts.payments += payFirstLine(cashier, code, l.dueDate, 1.0, today) ? 1 : 0;
            break;
        case Habit::PaysLate:
            if (!open.isEmpty())
                counts.payments
                    += payFirstLine(cashier, code, open.first().dueDate.addDays(9), 1.0, today) ? 1 : 0;
            break;
        case Habit::NeverPays:
            break;
        case Habit::PaysHalf:
            if (!open.isEmpty())
                counts.payments += payFirstLine(cashier, code, open.first().dueDate, 0.5, today) ? 1 : 0;
            break;
        }
    }

    // The recent T.R.A.s, submitted in their order: those of members with past dues are held.
    for (const SubmittedTra& t : submittedTras(files.transactionDatabase, today.addDays(1), recent)) {
        counts.held += computeSubmission(files, context, t.member, t.number, t.date, t.cash) ? 1 : 0;
        ++counts.submitted;
    }
    return counts;
}

} // namespace drav::ctl

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace drav {

class Database;

// One row of the SMS log (table members of the SMS database): an alert the gateway accepted.
struct SmsLogEntry
{
    QString idNo;
    QString clientName; // display name without "Mr. "/"Ms. "
    QString telno;
    QDateTime smsDate;
    QDate dueDate;
    double amount = 0;
    QString encoder;
};

// What is known of an alert in the outbox.
enum class OutboxState {
    Pending = 0, // written before the request: the program stopped before the outcome was kept
    Sent = 1, // the gateway accepted it and the log row is written
    Failed = 2, // the gateway refused it or gave no answer; no log row
    Abandoned = 3, // an unknown one the user chose to send again (a new row stands for it)
};

struct OutboxEntry
{
    qint64 id = 0;
    QString idNo;
    QString telno;
    QDate dueDate;
    QString message;
    QDateTime created;
    OutboxState state = OutboxState::Pending;
};

// The SMS database of the branch and year: the log of accepted alerts, which the history and the sent
// counts read, and the outbox, which keeps an alert from being sent twice when the program stops between
// the gateway's answer and the log row. Every alert is written to the outbox before the request and marked
// sent in the same transaction as its log row.
class SmsStore
{
public:
    // The database must be open read-write for the writers; the outbox table is made when missing.
    explicit SmsStore(Database& db);

    // ---- Log.
    void appendLog(const SmsLogEntry& entry);
    // Rows of the member whose due date is the given one.
    int countForDueDate(const QString& idNo, const QDate& dueDate);
    // The member's history: due dates newest first, within one due date the newest alert first.
    QList<SmsLogEntry> history(const QString& idNo);

    // ---- Outbox.
    qint64 addPending(const OutboxEntry& entry);
    void markFailed(qint64 id);
    void markAbandoned(qint64 id);
    // The log row and the outbox mark in one transaction.
    void logSent(qint64 outboxId, const SmsLogEntry& entry);
    // Alerts whose outcome is unknown, oldest first.
    QList<OutboxEntry> unknown();
    std::optional<OutboxEntry> unknownFor(const QString& idNo, const QDate& dueDate);

    // Makes the outbox table when it is missing (a database made before the outbox existed).
    static void ensureOutbox(Database& db);

private:
    Database& m_db;
};

} // namespace drav

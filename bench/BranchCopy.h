#pragma once

#include "foundation/Prompter.h"
#include "session/Session.h"

#include <QString>
#include <QTemporaryDir>

// What the benchmarks that write share: a private copy of the shared synthetic branch and a level-5 session
// at its outlet, and a prompter that answers nothing.
namespace drav::bench {

// A copy of the shared branch (KORB.mdb) and its library (KORBLIB.mdb) in a temporary folder with an empty
// report database (dumrep.mdb) and no lock date, so that a benchmark may write any day of the year; the
// settings go to a folder of its own. The SMS database is only named (KORBSMS.mdb).
struct BranchCopy
{
    BranchCopy();

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString transactionDatabase;
    QString libraryDatabase;
    QString reportDatabase;
    QString smsDatabase;
};

// Fills the account columns the generator leaves empty, in one transaction: each T.R.A. falls due 30 days
// after its date at 10:00 with the sum of its lines as its amount, and every other payment pays its member's
// earliest due date.
void fillAccountColumns(const QString& transactionDatabase);

// A user of level 5 logged in at the branch of the copy (MAIN, 2026, the synthetic outlet), the member code
// standing for the encoder given.
Session benchSession(const BranchCopy& branch, const QString& nameCode);

// Answers nothing and keeps the last text shown: a measured step that asks a question is a failed benchmark.
class SilentPrompter : public Prompter
{
public:
    int showMessage(const Message& message) override
    {
        last = message.text;
        return 0;
    }
    bool messageBox(Icon, const QString& text, bool, bool) override
    {
        last = text;
        return false;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString last;
};

} // namespace drav::bench

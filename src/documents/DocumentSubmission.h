#pragma once

#include "documents/DocumentOutcome.h"
#include "records/AccountState.h"
#include "records/RecordKind.h"

#include <QString>

namespace drav {

class AccountComputation;
class DocumentPrinter;
class Prompter;
class Settings;
struct Session;

// What Submit/Preview did.
struct SubmissionOutcome
{
    DocumentOutcome outcome;
    bool newlySubmitted = false; // the submitted mark was written by this command
    bool printingAllowed = true;
    AccountState accountState = AccountState::Clear; // T.R.A. only
};

// Submit/Preview (F8): appends the submitted mark to a document that is not submitted yet, after the
// question, and prints it; a submitted document is only printed again. A T.R.A. runs the member's account
// computation, which holds it ("*") while the member has past dues or is over the credit limit; its preview
// then cannot be printed.
class DocumentSubmission
{
public:
    // accounts may be null: T.R.A.s are then refused, since their statement and hold come from the account
    // computation.
    DocumentSubmission(const Session& session, const Settings& settings, Prompter& prompter,
        DocumentPrinter& printer, AccountComputation* accounts);

    SubmissionOutcome submit(RecordKind kind, const QString& number);

    // "SUBMIT / PREVIEW = F8" or "PREVIEW = F8" for a document's recdesc.
    static QString commandCaption(const QString& recdesc);

private:
    SubmissionOutcome submitTra(const QString& number, bool wasSubmitted);

    const Session& m_session;
    const Settings& m_settings;
    Prompter& m_prompter;
    DocumentPrinter& m_printer;
    AccountComputation* m_accounts;
};

} // namespace drav

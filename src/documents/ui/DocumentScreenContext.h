#pragma once

#include <QString>
#include <functional>

namespace drav {
class AccountComputation;
class AlertSender;
class Clock;
class DocumentPrinter;
class Prompter;
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

// What the document screen works with: the login's session (read at every action), the settings, the
// clock, the prompter, the deletion alerts, the printer of Submit/Preview and the account computation of a
// T.R.A.'s submission, and the program's hooks.
struct DocumentScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    AlertSender& alerts;
    DocumentPrinter& printer;
    // The account computation of one T.R.A. submission, made for the login of the moment (its files follow
    // the session); without one, or when it gives null, T.R.A.s are refused.
    std::function<AccountComputation*()> accounts;
    // The cash sales monitor of the main window, refreshed after a submission or a withdrawn one.
    std::function<void()> refreshCashMonitor;
    // The year-to-date trace of an item (double-click on the item editor's quantity).
    std::function<void(const QString& itemCode)> traceItem;
    // The working copy of the documents the purchasing department sent (dummy/strport.mdb): the import
    // lists of a new D.R. read it. Empty: no lists are offered.
    QString importedDocuments = {};
};

} // namespace drav::ui

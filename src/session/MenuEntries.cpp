/*
 * Builds the fixed table of main menu entries once and answers lookups on it. The table is a
 * function-local static, so it is created on the first call to menuEntries, and every pointer
 * menuEntry hands out stays valid for the rest of the program. menuEntry and menuCaption both read
 * that one list; topStripEntries builds its numbers without it.
 */
#include "session/MenuEntries.h"

namespace drav {

namespace {

// Turns the UTF-8 literals of one table row into a MenuEntry, one caption line per literal, kept
// in the order given.
MenuEntry entry(
    int number, std::initializer_list<const char*> lines, const char* oneLine, const char* key, bool topStrip)
{
    QStringList captionLines;
    for (const char* line : lines)
        captionLines << QString::fromUtf8(line);
    return { number, captionLines, QString::fromUtf8(oneLine), QString::fromUtf8(key), topStrip };
}

} // namespace

const QList<MenuEntry>& menuEntries()
{
    // Rows are in entry order and there is no row for number 2, so a lookup of 2 finds nothing.
    static const QList<MenuEntry> entries {
        entry(0, { "Cashier's Module", "- Payment Area -", "(Record Sales)" },
            "Cashier's Module - Payment Area- (Record Sales)", "F3", false),
        entry(1, { "Morvane Messenger", "(Official Communicator)" },
            "Morvane Messenger (Official Communicator)", "F4", true),
        entry(3, { "Members Past Dues", "(Manual SMS Alert)" }, "Members Past Dues (Manual SMS Alert)", "F6",
            false),
        entry(4, { "System Reports", "(Cash/Charge Sales", "and Other Reports)" },
            "System Reports (Cash/Charge Sales and Other Reports)", "F7", false),
        entry(5, { "Credit Management", "(Approval Printing)" }, "Credit Management (Approval Printing", "F8",
            false),
        entry(6, { "System Data", "Library Setup", "(Administrator)" },
            "System Data Library Setup (Administrator)", "F9", false),
        entry(7, { "Expenses and", "Cash Deposits", "(Disbursements)" },
            "Expenses and Cash Deposits (Disbursements)", "F10", false),
        entry(8, { "System Options", "(System Settings)" }, "System Options (System Settings)", "F11", true),
        entry(9, { "User Administration", "(Supervisor Area)" }, "User Administration (Supervisor Area)",
            "F12", true),
        entry(10, { "Password Editor", "(Update Passwords)" }, "Password Editor (Update Passwords)",
            "Ctrl-F3", true),
        entry(11, { "Printer Setup", "(Print Properties)" }, "Printer Setup (Print Properties)", "Ctrl-F10",
            true),
    };
    return entries;
}

const MenuEntry* menuEntry(int number)
{
    // A linear search over the eleven rows.
    for (const MenuEntry& e : menuEntries()) {
        if (e.number == number)
            return &e;
    }
    return nullptr;
}

QString menuCaption(int number)
{
    const MenuEntry* e = menuEntry(number);
    // Entry 4, for example, gives its three lines joined by two line breaks; an unknown number
    // gives an empty string.
    return e ? e->captionLines.join(QLatin1Char('\n')) : QString();
}

QList<int> topStripEntries(bool online)
{
    // Entry 10 is added before 11 only online, which keeps the list ascending: offline 1, 8, 9,
    // 11; online 1, 8, 9, 10, 11.
    QList<int> result { 1, 8, 9 };
    if (online)
        result << 10;
    result << 11;
    return result;
}

} // namespace drav

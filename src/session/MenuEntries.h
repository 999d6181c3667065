#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace drav {

// The eleven entries of the main menu (numbered 0 to 11; there is no entry 2), with the captions the icon
// list, the caption panel and the supervisor check show, and the key that opens each.
struct MenuEntry
{
    int number;
    QStringList captionLines; // the caption beside the icon, one line per element
    QString oneLineCaption; // the caption panel's form
    QString keyLabel; // "F3" ... "F12", "Ctrl-F3", "Ctrl-F10"
    bool topStrip; // always shown in the top strip once logged in (entry 10 only in "ONLINE" mode)
};

inline constexpr int MenuEntryCount = 12;

// The entries by name.
namespace menuentry {
inline constexpr int Cashier = 0;
inline constexpr int Messenger = 1;
inline constexpr int PastDues = 3;
inline constexpr int Reports = 4;
inline constexpr int CreditManagement = 5;
inline constexpr int LibrarySetup = 6;
inline constexpr int Expenses = 7;
inline constexpr int SystemOptions = 8;
inline constexpr int UserAdministration = 9;
inline constexpr int PasswordEditor = 10;
inline constexpr int PrinterSetup = 11;
} // namespace menuentry

const QList<MenuEntry>& menuEntries();
// The entry of that number, or nullptr (2 and numbers outside 0..11).
const MenuEntry* menuEntry(int number);
// The multi-line caption joined with line breaks.
QString menuCaption(int number);

// The entries of the top strip once logged in, in entry order: 1, 8, 9, (10 in "ONLINE" mode,) 11.
QList<int> topStripEntries(bool online);

} // namespace drav

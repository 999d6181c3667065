#pragma once

#include <QString>

namespace drav::agents {

struct ChatMergeResult
{
    bool ok = false;
    QString error; // why nothing was changed, when not ok
    int chatRows = 0; // rows of the company's CHATZ
    int onlineRows = 0; // rows of the company's ONLINEZ
    bool chatReplaced = false; // the branch's CHATZ now holds the company's rows
    bool onlineReplaced = false; // the branch's ONLINEZ now holds the company's rows
};

// Puts the company's chat into the branch's chat database (`GetUpdateChat`). Each of CHATZ and ONLINEZ is
// replaced by the company's rows when the company's table has any; an empty company table leaves the
// branch's own rows. Both tables change in one transaction, so the PCs reading the chat room never see it
// empty or half-filled.
//
// The company's file comes from outside and is only data: it must be a database whose CHATZ and ONLINEZ
// are tables with the columns the chat room reads, and it is opened read-only. Anything else leaves the
// branch's database exactly as it was.
ChatMergeResult mergeCompanyChat(const QString& branchChat, const QString& companyChat);

} // namespace drav::agents

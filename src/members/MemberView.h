#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace drav {

struct MemberRecord;

// The member view of the main screen: each caption with its value, in the order the view shows them.
struct MemberView
{
    QList<QPair<QString, QString>> lines;
    QString picturePath; // empty when the member has no picture file (the silhouette is shown)
    QString signaturePath; // empty when there is no signature file

    // The value shown beside a caption ("" when the caption is not shown).
    QString value(const QString& caption) const;
};

// Builds the view of a member; the age is counted to today.
MemberView memberView(const MemberRecord& member, const QString& picturesFolder, const QDate& today);

} // namespace drav

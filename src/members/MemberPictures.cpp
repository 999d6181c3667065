/*
 * Maps a member code to its photograph and signature files in one pictures folder and carries out
 * keep, clear or replace requests on them. apply runs applyOne for the photograph, then for the
 * signature, and joins the paths that failed into one list. removeAll is apply with a clear
 * request for both files.
 */
#include "members/MemberPictures.h"

#include "foundation/Paths.h"
#include "members/ConvertToJpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace drav {

MemberPictures::MemberPictures(QString picturesFolder)
    : m_folder(std::move(picturesFolder))
{ }

QString MemberPictures::picturePath(const QString& idNo) const
{
    return paths::join(m_folder, idNo + QStringLiteral(".jpg"));
}

QString MemberPictures::signaturePath(const QString& idNo) const
{
    return paths::join(m_folder, idNo + QStringLiteral("x.jpg"));
}

bool MemberPictures::hasPicture(const QString& idNo) const
{
    return QFileInfo(picturePath(idNo)).isFile();
}

bool MemberPictures::hasSignature(const QString& idNo) const
{
    return QFileInfo(signaturePath(idNo)).isFile();
}

QStringList MemberPictures::apply(
    const QString& idNo, const PictureChange& picture, const PictureChange& signature) const
{
    // Both changes are tried even when the first fails, so the list can hold zero, one or two
    // paths.
    return applyOne(picturePath(idNo), picture) + applyOne(signaturePath(idNo), signature);
}

QStringList MemberPictures::removeAll(const QString& idNo) const
{
    return apply(idNo, PictureChange::clear(), PictureChange::clear());
}

QStringList MemberPictures::applyOne(const QString& path, const PictureChange& change) const
{
    switch (change.action) {
    case PictureChange::Action::Keep:
        return {};
    case PictureChange::Action::Clear:
        // A file that is already absent counts as cleared, not as a failure.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return { path };
        return {};
    case PictureChange::Action::Replace:
        // The folder is created first because it may not exist yet. Only the result of writeJpeg
        // decides whether this change succeeded.
        QDir().mkpath(m_folder);
        if (!writeJpeg(change.image, path))
            return { path };
        return {};
    }
    // Reached only for an action value outside the three cases, and it reports that nothing
    // failed.
    return {};
}

} // namespace drav

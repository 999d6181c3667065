#pragma once

#include "members/PictureChange.h"

#include <QString>
#include <QStringList>

namespace drav {

// The photographs and signatures of a branch's members: files in the branch's Pictures folder, shared by
// every year. The photograph is "<IDNo>.jpg", the signature "<IDNo>x.jpg".
class MemberPictures
{
public:
    explicit MemberPictures(QString picturesFolder);

    QString picturePath(const QString& idNo) const;
    QString signaturePath(const QString& idNo) const;
    bool hasPicture(const QString& idNo) const;
    bool hasSignature(const QString& idNo) const;

    // Applies both changes. Returns the files that could not be written or removed (empty on success).
    QStringList apply(
        const QString& idNo, const PictureChange& picture, const PictureChange& signature) const;
    // Removes both files of a deleted member; returns the files that could not be removed.
    QStringList removeAll(const QString& idNo) const;

private:
    QStringList applyOne(const QString& path, const PictureChange& change) const;

    QString m_folder;
};

} // namespace drav

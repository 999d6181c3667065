/*
 * Exercises the JPEG conversion and the per-member picture store on files placed under paths from
 * a TestEnvironment. The first test writes a transparent PNG, converts it, and reads back its
 * format, size and one pixel. It then checks that a non-picture input and an output path running
 * through a file both return false and leave no output. The second test drives
 * MemberPictures::apply through replace, keep and clear changes for a member's picture and
 * signature, then calls removeAll, checking which files exist after each step.
 */
#include "members/MemberPictures.h"

#include "members/ConvertToJpeg.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace drav;

TEST(MemberPictures, AnyPictureBecomesAJpegAndTransparencyTurnsWhite)
{
    test::TestEnvironment env;
    // A 32-bit ARGB image filled with transparency is the case that needs flattening, because JPEG
    // has no alpha channel.
    QImage source(20, 10, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    const QString png = env.path(QStringLiteral("in/photo.png"));
    ASSERT_TRUE(source.save(png));

    const QString jpeg = env.path(QStringLiteral("out/photo.jpg"));
    ASSERT_TRUE(ConvertToJpeg(png, jpeg));
    QImageReader reader(jpeg);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage written = reader.read();
    EXPECT_EQ(written.size(), QSize(20, 10));
    // The pixel is checked for gray above 240 rather than exactly 255 because JPEG is lossy.
    EXPECT_GT(qGray(written.pixel(5, 5)), 240) << "a transparent picture is flattened onto white";

    test::writeFile(env.path(QStringLiteral("in/notes.txt")), "not a picture");
    EXPECT_FALSE(
        ConvertToJpeg(env.path(QStringLiteral("in/notes.txt")), env.path(QStringLiteral("out/x.jpg"))));
    // A failed conversion must leave no partial output file behind.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("out/x.jpg"))));
    // The output path treats the PNG file as a folder, so no output can be written there and the
    // call must fail.
    EXPECT_FALSE(ConvertToJpeg(png, env.path(QStringLiteral("in/photo.png/inside.jpg"))));
}

TEST(MemberPictures, ChangesKeepClearOrReplaceEachFile)
{
    test::TestEnvironment env;
    const MemberPictures pictures(env.path(QStringLiteral("server/DataServ/MAIN/Pictures")));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // apply and removeAll report success with an empty result. Here both the picture and the
    // signature are replaced with the same red image.
    EXPECT_TRUE(
        pictures.apply(QStringLiteral("000007"), PictureChange::replace(red), PictureChange::replace(red))
            .isEmpty());
    EXPECT_TRUE(pictures.hasPicture(QStringLiteral("000007")));
    // The signature file is named by the member code plus an x, next to the picture file.
    EXPECT_TRUE(pictures.signaturePath(QStringLiteral("000007")).endsWith(QLatin1String("/000007x.jpg")));

    EXPECT_TRUE(
        pictures.apply(QStringLiteral("000007"), PictureChange::keep(), PictureChange::clear()).isEmpty());
    EXPECT_TRUE(pictures.hasPicture(QStringLiteral("000007")));
    EXPECT_FALSE(pictures.hasSignature(QStringLiteral("000007")));
    EXPECT_TRUE(pictures.removeAll(QStringLiteral("000007")).isEmpty());
    EXPECT_FALSE(pictures.hasPicture(QStringLiteral("000007")));
}

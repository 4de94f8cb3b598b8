/*
 * Checks the path rules with tables of input and expected result, then the functions that take
 * their folders from the environment. The first three tests pass strings in and touch no files.
 * The last one runs on a temporary home and edits HOME and USERPROFILE, which belong to the whole
 * process, so its fixture remembers USERPROFILE and puts it back. Table rows print their input
 * when they fail, so a broken row names itself.
 */
#include "features/photo_annotate/domain/photo_annotate_paths.h"

#include "core/storage/app_paths.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

TEST(PhotoAnnotatePathsTest, SavedCopyNamesDropTheExtensionAndReplaceReservedCharacters)
{
    // The cut is at the last dot, so archive.tar.gz keeps archive.tar. Each reserved character
    // becomes one underscore and runs are not merged: the six after z give six underscores.
    const struct {
        const char *fileName;
        const char *base;
    } cases[] = {
        {"holiday.heic", "holiday"}, {".profile", ".profile"}, // a leading dot is no extension
        {"a:b.jpg", "a_b"},          {"archive.tar.gz", "archive.tar"},
        {"README", "README"},        {"x/y\\z*?\"<>|.png", "x_y_z______"},
        {"照片.JPG", "照片"},        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(savedCopyBaseName(QString::fromUtf8(c.fileName)), QString::fromUtf8(c.base)) << c.fileName;
    }
    // The copy ends in .png although the source is a .heic, and the number passed in goes last
    // before it.
    EXPECT_EQ(savedCopyFileName(QStringLiteral("holiday.heic"), 1790000000123),
              QStringLiteral("holiday-标注-1790000000123.png"));
}

TEST(PhotoAnnotatePathsTest, OwnCopiesAreRecognisedByWholePathComponents)
{
    // Names must match up to a separator: a plain prefix test would wrongly accept the folders
    // ending in 2 and in -old.
    const QString out = QStringLiteral("/home/u/Pictures/岚驿标注");
    const struct {
        const char *path;
        bool own;
    } cases[] = {
        {"/home/u/Pictures/岚驿标注/a-标注-1.png", true},
        {"/home/u/Pictures/岚驿标注/sub/b.jpg", true},
        {"/HOME/U/pictures/岚驿标注/a.JPG", true}, // case is ignored
        {"/home/u/Pictures/岚驿标注2/a.jpg", false},
        {"/home/u/Pictures/岚驿标注-old/a.jpg", false},
        {"/media/disk/岚驿标注/c.jpg", true}, // a folder named after the album anywhere
        {"/media/disk/岚驿标注2/c.jpg", false},
        {"/media/disk/x岚驿标注/c.jpg", false},
        {"/media/disk/岚驿标注.jpg", false}, // the file's own name is not a folder
        {"/home/u/Pictures/a.jpg", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isToolOutputPath(QString::fromUtf8(c.path), out), c.own) << c.path;
    // A trailing slash on the output folder must not change the answer.
    EXPECT_TRUE(isToolOutputPath(u"/home/u/Pictures/岚驿标注/a.jpg", u"/home/u/Pictures/岚驿标注/"));
}

TEST(PhotoAnnotatePathsTest, PhotoExtensionsInAnyCase)
{
    // The text after the last dot decides, so x.tar.jpg passes and a.jpg.txt does not. The bare
    // name jpg has no dot, hence no extension.
    for (const char *name : {"IMG_0001.JPG", "a.jpeg", "b.Png", "c.webp", "d.HEIC", "e.heif", "f.bmp", "x.tar.jpg"})
        EXPECT_TRUE(hasPhotoExtension(QString::fromUtf8(name))) << name;
    for (const char *name : {"notes.txt", "README", "jpg", "a.jpg.txt", "b.gif", ".", ""})
        EXPECT_FALSE(hasPhotoExtension(QString::fromUtf8(name))) << name;
}

class PhotoAnnotateHomeTest : public test::TempHomeTest {
protected:
    void TearDown() override
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // flag is what tells which of the two to restore.
        if (m_hadProfile)
            qputenv("USERPROFILE", m_profile);
        else
            qunsetenv("USERPROFILE");
    }
    // Both fields are filled when the fixture is built, before the test body overwrites the
    // variable.
    QByteArray m_profile = qgetenv("USERPROFILE");
    bool m_hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
};

TEST_F(PhotoAnnotateHomeTest, OutputFolderIsUnderHomeAndAnEmptyHomeFails)
{
    EXPECT_EQ(defaultDesktopOutputDir(), home.path() + QStringLiteral("/Pictures/岚驿标注"));
    EXPECT_EQ(photoAnnotateStateFilePath(), home.appDir() + QStringLiteral("/photo_annotate/state.json"));
    EXPECT_EQ(photoAnnotatePreviewCacheDirectory(), home.appDir() + QStringLiteral("/photo_annotate/cache"));

    // Never "/Pictures/…" at the root; USERPROFILE is a Windows variable.
    qputenv("USERPROFILE", "/tmp/profile");
    // An empty HOME and a missing one must both throw. ADD_FAILURE is reached just when the call
    // returns, and then prints the folder it settled on, USERPROFILE's for instance.
    for (const bool unset : {false, true}) {
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        try {
            const QString dir = defaultDesktopOutputDir();
            ADD_FAILURE() << "resolved to " << dir.toStdString();
        } catch (const StateError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("无法确定用户主目录：HOME 环境变量为空"));
        }
    }
}

} // namespace
} // namespace orvane::photoannotate

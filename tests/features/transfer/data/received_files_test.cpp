/*
 * Takes received files through their whole life in a temporary home. The save folder is resolved
 * and created, allocateReceiveFiles picks a free target name and opens a part file beside it, the
 * bytes go into that part file, and finishReceivedFile renames it to a name that is still free.
 * The tests put obstacles between these steps, such as taken names, links and a missing part file.
 * Hashing a file on a worker is checked separately at the end.
 */
#include "features/transfer/data/received_files.h"

#include "core/errors/client_errors.h"
#include "core/storage/app_paths.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

using test::readFile;
using test::runUntil;
using test::writeFile;

// ManualClock's wall clock starts at 1,790,000,000 s.
const QString startMs = QStringLiteral("1790000000000");

class ReceivedFilesTest : public test::TempHomeTest {
protected:
    // No test moves this clock, which is why the expected names can contain startMs literally.
    test::ManualClock clock;

    // Works out the path without creating the folder, so a test that puts files there before
    // allocating has to call mkpath first.
    QString dropFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + QStringLiteral("/OrvaneDirectDrop");
    }
    QStringList entries() const { return QDir(dropFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Returns void because ASSERT_EQ needs that; a failure leaves this helper only, not the
    // calling test.
    static void write(ReceiveFiles &files, const QByteArray &bytes)
    {
        ASSERT_EQ(files.partFile->write(bytes), bytes.size());
    }
};

TEST_F(ReceivedFilesTest, TheSaveFolderLivesInDownloadsUnderHomeAndIsMadeAfresh)
{
    const QString folder = resolveTransferSaveDirectory();
    EXPECT_EQ(folder, home.path() + QStringLiteral("/Downloads/OrvaneDirectDrop"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Deleting the folder between two calls shows that each call makes it again instead of relying
    // on an earlier one.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(resolveTransferSaveDirectory(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    qputenv("HOME", QByteArray());
    EXPECT_THROW(resolveTransferSaveDirectory(), StateError);
    // Put back at once, since later path lookups in this process depend on it.
    qputenv("HOME", home.path().toUtf8());
}

// The desktop's folder list names no Downloads folder: Qt then reports the
// two quote characters, which must not become a folder beside the process.
TEST_F(ReceivedFilesTest, WithoutADownloadsFolderFilesGoToTheDocumentsFolder)
{
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns an empty array both for an unset variable and for an empty one, so this flag
    // decides at the end between restoring and unsetting.
    const bool hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/.config"));
    const QString dirs = home.path() + QStringLiteral("/.config/user-dirs.dirs");
    writeFile(dirs, "XDG_DOWNLOAD_DIR=\"\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(resolveTransferSaveDirectory(), home.path() + QStringLiteral("/Papers/OrvaneDirectDrop"));
    // With neither folder named, the fallback is Downloads directly under the home folder.
    writeFile(dirs, "XDG_DOWNLOAD_DIR=\"\"\nXDG_DOCUMENTS_DIR=\"\"\n");
    EXPECT_EQ(resolveTransferSaveDirectory(), home.path() + QStringLiteral("/Downloads/OrvaneDirectDrop"));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("\"\""))));
    if (hadPrevious)
        qputenv("XDG_CONFIG_HOME", previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(ReceivedFilesTest, NamesAreSanitisedAndATakenNameGetsTheMillisecondsBeforeItsExtension)
{
    QDir().mkpath(dropFolder());
    writeFile(dropFolder() + QStringLiteral("/report.pdf"), "old");
    // The third name falls into two literals because the f after the escape would otherwise be
    // read as another hex digit. The three bytes before it are the invisible right-to-left
    // override, which has to vanish from the name.
    const struct {
        const char *name;
        QString target;
    } cases[] = {
        {"../../etc/notes.txt", QStringLiteral("notes.txt")},
        {"report.pdf", QStringLiteral("report_") + startMs + QStringLiteral(".pdf")},
        {"..env", QStringLiteral("env")},
        {"a\xE2\x80\xAE"
         "fdp.exe",
         QStringLiteral("afdp.exe")},
    };
    for (const auto &c : cases) {
        const ReceiveFiles files = allocateReceiveFiles(QString::fromUtf8(c.name));
        EXPECT_EQ(files.target, dropFolder() + QLatin1Char('/') + c.target) << c.name;
        EXPECT_EQ(files.part, files.target + QStringLiteral(".part")) << c.name;
        ASSERT_TRUE(files.partFile && files.partFile->isOpen()) << c.name;
        EXPECT_TRUE(QFileInfo::exists(files.part)) << c.name;
    }
    // Without an extension the suffix goes at the end; a name held by a part
    // file counts as taken as well.
    EXPECT_EQ(QFileInfo(allocateReceiveFiles(QStringLiteral("env")).target).fileName(),
              QStringLiteral("env_") + startMs);
    // "env" is held by the part file from the loop and the name with the milliseconds by the call
    // just above. Part files stay on disk when their ReceiveFiles goes away, so a counter has to
    // follow, starting at 2.
    EXPECT_EQ(QFileInfo(allocateReceiveFiles(QStringLiteral("env")).target).fileName(),
              QStringLiteral("env_") + startMs + QStringLiteral("_2"));
}

TEST_F(ReceivedFilesTest, TwoSameNameReceptionsGetTwoPartFilesAndTwoIntactFiles)
{
    QDir().mkpath(dropFolder());
    // A stale part file from an earlier run is left alone too.
    writeFile(dropFolder() + QStringLiteral("/report.pdf.part"), "stale");
    // The stale part file holds report.pdf, so this one gets the milliseconds and the second gets
    // them with _2.
    ReceiveFiles first = allocateReceiveFiles(QStringLiteral("report.pdf"));
    ReceiveFiles second = allocateReceiveFiles(QStringLiteral("report.pdf"));
    EXPECT_NE(first.part, second.part);
    EXPECT_NE(first.target, second.target);
    // Interleaved writes, as two downloads do.
    for (int i = 0; i < 64; ++i) {
        write(first, QByteArray(1000, 'a'));
        write(second, QByteArray(1000, 'b'));
    }
    const QString firstPath = finishReceivedFile(first);
    const QString secondPath = finishReceivedFile(second);
    EXPECT_EQ(readFile(firstPath), QByteArray(64000, 'a'));
    EXPECT_EQ(readFile(secondPath), QByteArray(64000, 'b'));
    EXPECT_EQ(readFile(dropFolder() + QStringLiteral("/report.pdf.part")), "stale");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("report.pdf.part"), QFileInfo(firstPath).fileName(),
                                      QFileInfo(secondPath).fileName()}));
}

TEST_F(ReceivedFilesTest, TheRenameNeverReplacesAFileThatAppearedMeanwhile)
{
    ReceiveFiles files = allocateReceiveFiles(QStringLiteral("photo.jpg"));
    write(files, "new");
    // The target was free at allocation and is taken only now. The name with the milliseconds is
    // occupied as well, so the rename has to go on to _2.
    writeFile(files.target, "made meanwhile");
    writeFile(dropFolder() + QStringLiteral("/photo_") + startMs + QStringLiteral(".jpg"), "also taken");
    const QString saved = finishReceivedFile(files);
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("photo_") + startMs + QStringLiteral("_2.jpg"));
    EXPECT_EQ(readFile(saved), "new");
    EXPECT_EQ(readFile(files.target), "made meanwhile");
    EXPECT_FALSE(QFileInfo::exists(files.part));

    // A link at the name counts as taken, a dangling one included.
    ReceiveFiles linked = allocateReceiveFiles(QStringLiteral("clip.mp4"));
    write(linked, "clip");
    // An existence check that follows links reports a dangling one as absent, so the name would
    // seem free. The last check of this test makes sure nothing was written through the link.
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/nowhere"), linked.target));
    EXPECT_EQ(QFileInfo(finishReceivedFile(linked)).fileName(),
              QStringLiteral("clip_") + startMs + QStringLiteral(".mp4"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/nowhere")));
}

TEST_F(ReceivedFilesTest, FinishingFailsWhenThePartFileIsGone)
{
    ReceiveFiles files = allocateReceiveFiles(QStringLiteral("x.bin"));
    files.partFile->close();
    ASSERT_TRUE(QFile::remove(files.part));
    // The failure has to be thrown, and no empty file may be left under the target name.
    EXPECT_THROW(finishReceivedFile(files), FileSystemException);
    EXPECT_FALSE(QFileInfo::exists(files.target));
}

TEST_F(ReceivedFilesTest, Sha256OfAFileStreamedOnAWorker)
{
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, and the 17 extra bytes make the last chunk a
    // partial one.
    QRandomGenerator gen(7);
    for (char &c : big)
        c = char(gen.generate());
    // The first two digests are the well-known SHA-256 values for these inputs; the third compares
    // streaming with hashing the same bytes in one go.
    const struct {
        const char *label;
        QByteArray content;
        QString expected;
    } cases[] = {
        {"empty", {}, QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")},
        {"abc", "abc", QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")},
        {"several chunks", big, QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex())},
    };
    for (const auto &c : cases) {
        const QString path = home.path() + QStringLiteral("/in.bin");
        writeFile(path, c.content);
        EXPECT_EQ(runUntil(computeFileSha256(path)), c.expected) << c.label;
    }
    // The error arises while the worker reads, but it has to reach the caller through runUntil.
    EXPECT_THROW(runUntil(computeFileSha256(home.path() + QStringLiteral("/missing"))), FileSystemException);
    EXPECT_THROW(runUntil(computeFileSha256(home.path())), FileSystemException); // opens, then fails to read
}

} // namespace
} // namespace orvane::transfer

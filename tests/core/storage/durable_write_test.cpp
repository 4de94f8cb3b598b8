#include "core/platform/private_files.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const char *kChildVariable = "ORVANE_DURABLE_WRITE_TARGET";

} // namespace

// Run only as the child of the test below: one atomic write of the named file.
TEST(DurableWriteChild, WritesOnce)
{
    const QString target = qEnvironmentVariable(kChildVariable);
    if (target.isEmpty())
        GTEST_SKIP() << "run by DurableWrite.FolderIsSyncedAfterTheRename";
    QString error;
    ASSERT_TRUE(writeFileAtomically(target, "{\"a\":1}", &error)) << error.toStdString();
}

// The written file's new name only survives a power cut once the folder is
// on disk: the writer syncs the folder after the rename. Observed on a real
// child process through its system calls.
TEST(DurableWrite, FolderIsSyncedAfterTheRename)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    TempHome home;
    const QString folder = home.path() + QStringLiteral("/prefs");
    const QString target = folder + QStringLiteral("/ui_prefs.json");
    const QString trace = home.path() + QStringLiteral("/trace.txt");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), target);
    // The leak checker cannot run under a tracer.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(strace, {QStringLiteral("-f"), QStringLiteral("-e"),
                         QStringLiteral("trace=openat,rename,renameat,renameat2,fsync"), QStringLiteral("-o"), trace,
                         QCoreApplication::applicationFilePath(),
                         QStringLiteral("--gtest_filter=DurableWriteChild.WritesOnce")});
    ASSERT_TRUE(child.waitForFinished(60000));
    if (child.exitCode() != 0 && readFile(trace).isEmpty())
        GTEST_SKIP() << "tracing is not permitted here: " << child.readAllStandardError().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(readFile(target), QByteArray("{\"a\":1}"));

    const QStringList lines = QString::fromUtf8(readFile(trace)).split(u'\n');
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < lines.size() && renamed < 0; ++i) {
        if (lines[i].contains(QStringLiteral("rename")) && lines[i].contains(QStringLiteral("\"") + target + u'"'))
            renamed = i;
    }
    ASSERT_GE(renamed, 0) << "no rename onto the target";
    // After the rename: the folder is opened as a folder and that descriptor synced.
    const QRegularExpression open(QStringLiteral("openat\\(AT_FDCWD, \"%1\", [^)]*O_DIRECTORY[^)]*\\)\\s*= (\\d+)")
                                      .arg(QRegularExpression::escape(folder)));
    QString fd;
    bool synced = false;
    for (qsizetype i = renamed + 1; i < lines.size() && !synced; ++i) {
        if (const auto m = open.match(lines[i]); m.hasMatch())
            fd = m.captured(1);
        else if (!fd.isEmpty() &&
                 QRegularExpression(QStringLiteral("fsync\\(%1\\)\\s*= 0").arg(fd)).match(lines[i]).hasMatch())
            synced = true;
    }
    EXPECT_FALSE(fd.isEmpty()) << "the folder is not opened after the rename";
    EXPECT_TRUE(synced) << "the folder is not synced after the rename";
}

// The write step both the atomic writer and the preferences store use: the
// parts land in order, the file ends owner-only whatever it was opened with,
// and a descriptor that cannot be written is reported, not taken as written.
TEST(DurableWrite, PrivateWriteSetsTheModeAndWritesEveryPart)
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/parts.bin");
    const QByteArray native = QFile::encodeName(path);
    const QByteArray big(200 * 1024, 'x');
    {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ::fchmod(fd, 0644);
        EXPECT_TRUE(writePrivateFd(fd, {QByteArrayView("head:"), QByteArrayView(), QByteArrayView(big)}, true));
        ::close(fd);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("head:") + big);
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const int readOnly = ::open(native.constData(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EXPECT_FALSE(writePrivateFd(readOnly, {QByteArrayView("more")}, false));
    EXPECT_EQ(errno, EBADF);
    ::close(readOnly);
}

// A file replaced often writes its next version into the blocks of the one
// before: the version it replaces stays as the spare, owner-only, and is
// written over and cut to size next time. A spare that is another name of
// the file itself (a write cut short after keeping it) is never written
// over, or a kill in the middle of that write would tear the file.
TEST(DurableWrite, AFileReplacedOftenReusesTheVersionBeforeButNeverTheFileItself)
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/state.json");
    const QString spare = path + QStringLiteral(".spare");
    const auto write = [&](const char *text) {
        const QByteArrayView parts[] = {QByteArrayView(text, 1), QByteArrayView(text + 1)};
        QString error;
        EXPECT_TRUE(replaceFileReusingSpare(path, parts, &error)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    };
    const auto inode = [](const QString &p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };

    write("the first version, the longest");
    EXPECT_FALSE(QFile::exists(spare)) << "nothing replaced yet";
    write("second");
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(readFile(spare), "the first version, the longest");
    EXPECT_EQ(fileMode(spare), 0600);
    const ino_t first = inode(spare);
    write("3");
    EXPECT_EQ(readFile(path), "3") << "the spare's longer text is cut off";
    EXPECT_EQ(inode(path), first) << "written into the spare";
    EXPECT_EQ(readFile(spare), "second");

    // The spare as a second name of the file, beside a third that shows
    // whether those blocks were touched.
    const QString witness = home.path() + QStringLiteral("/witness");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(witness).constData()), 0);
    QFile::remove(spare);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(spare).constData()), 0);
    write("4");
    EXPECT_EQ(readFile(path), "4");
    EXPECT_EQ(readFile(witness), "3");
    EXPECT_NE(inode(path), inode(witness));
}

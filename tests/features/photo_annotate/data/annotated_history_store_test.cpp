/*
 * Saves and loads the annotation state through the store, on the real file under a temporary home.
 * A save writes a ".tmp" file next to the state file, and a load that cannot read the state file
 * moves it to ".bad", so the tests look at all three paths. Loads are compared as whole states,
 * after waiting saves, damaged input and a separate writer process killed in mid-save. That last
 * test needs the helper program whose path the build passes in.
 */
#include "features/photo_annotate/api/annotated_history_store.h"

#include "features/photo_annotate/domain/annotated_store_codec.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace orvane::photoannotate {
namespace {

using test::readFile;
using test::runUntil;
using test::writeFile;

// Different counts give different states, so comparing whole states tells which save reached the
// disk.
AnnotatedStoreData stateWith(int records, int jobs = 0)
{
    AnnotatedStoreData data;
    for (int i = 0; i < records; ++i) {
        const QString id = QStringLiteral("file:/photos/IMG_%1.jpg").arg(i);
        data.records.insert(id, {id, std::nullopt, QStringLiteral("/out/%1.png").arg(i), 1000 + i});
    }
    for (int i = 0; i < jobs; ++i) {
        PhotoExportJob job;
        job.jobId = QStringLiteral("job-1-%1").arg(i);
        job.itemId = QStringLiteral("file:/photos/J_%1.jpg").arg(i);
        job.sourcePath = QStringLiteral("/photos/J_%1.jpg").arg(i);
        job.snapshot.items = {{imagepainter::PaintMode::Line, {QPointF(0, 0), QPointF(i, i)}, 0xFFFFFFFF, 4, {}}};
        data.pendingJobs.append(job);
    }
    return data;
}

// Store and data are taken by value so that they live in the coroutine while it is suspended; the
// flag is only pointed at and has to outlive it. A QCoro task runs at once up to its first
// suspension, so calls made in a row ask for their saves in that order.
QCoro::Task<> saveAndMark(std::shared_ptr<AnnotatedHistoryStore> store, AnnotatedStoreData data, bool *done)
{
    auto saving = store->save(std::move(data));
    co_await std::move(saving);
    *done = true;
}

class AnnotatedHistoryStoreTest : public test::TempHomeTest {
protected:
    QString file() const { return photoAnnotateStateFilePath(); }
    std::shared_ptr<AnnotatedHistoryStore> store = std::make_shared<AnnotatedHistoryStore>();
};

TEST_F(AnnotatedHistoryStoreTest, SavesPrivatelyAndLoadsWhatItSaved)
{
    EXPECT_EQ(runUntil(store->load()), AnnotatedStoreData{}); // no file yet
    AnnotatedStoreData data = stateWith(3, 2);
    data.desktopLastFolder = home.path() + "/photos";
    runUntil(store->save(data));
    EXPECT_EQ(test::fileMode(file()), 0600);
    EXPECT_EQ(test::fileMode(QFileInfo(file()).absolutePath()), 0700);
    EXPECT_FALSE(QFile::exists(file() + ".tmp"));
    // A second store has nothing in memory, so what it returns can only come from the file.
    auto fresh = std::make_shared<AnnotatedHistoryStore>();
    EXPECT_EQ(runUntil(fresh->load()), data);
}

TEST_F(AnnotatedHistoryStoreTest, AFileThatCannotBeReadIsMovedAsideBeforeTheNextSave)
{
    // Three ways to be unreadable: JSON that breaks off, a list at the top level, and an object
    // whose records are a list.
    for (const QByteArray &text :
         {QByteArray("{\"records\":{"), QByteArray("[1,2]"), QByteArray(R"({"records":[],"pendingJobs":[]})")}) {
        SCOPED_TRACE(text.toStdString());
        // Clears the copy left by the previous text, so the check below sees this round's.
        QFile::remove(file() + ".bad");
        writeFile(file(), text);
        EXPECT_EQ(runUntil(store->load()), AnnotatedStoreData{});
        EXPECT_FALSE(QFile::exists(file()));
        EXPECT_EQ(readFile(file() + ".bad"), text) << "what it held is kept beside it";
        runUntil(store->save(stateWith(1)));
        EXPECT_EQ(runUntil(store->load()), stateWith(1));
        EXPECT_EQ(readFile(file() + ".bad"), text);
    }
}

TEST_F(AnnotatedHistoryStoreTest, OneBadMemberNoLongerCostsEveryMarkAndJobAtTheNextSave)
{
    // An earlier build kept the whole file as empty here, and its next save
    // wrote the empty state over every mark and pending job.
    AnnotatedStoreData good = stateWith(2, 1);
    QByteArray text = encodeAnnotatedStore(good);
    // Puts a record whose time is a string in front of the good ones. Its trailing comma needs
    // another record after it, so the state must hold at least one.
    text.replace("\"records\":{",
                 R"("records":{"file:/photos/bad.jpg":{"sourceId":"file:/photos/bad.jpg","annotatedAtMs":"123"},)");
    writeFile(file(), text);
    AnnotatedStoreData loaded = runUntil(store->load());
    EXPECT_EQ(loaded, good);
    loaded.hideAnnotated = true;
    runUntil(store->save(loaded));
    const AnnotatedStoreData again = runUntil(store->load());
    EXPECT_EQ(again.records, good.records);
    EXPECT_EQ(again.pendingJobs, good.pendingJobs);
    // One bad record is dropped by itself; only a file unreadable as a whole is set aside.
    EXPECT_FALSE(QFile::exists(file() + ".bad"));
}

TEST_F(AnnotatedHistoryStoreTest, SavesAskedForBackToBackLeaveTheLastOnDiskAndNeverOverlap)
{
    // Three saves asked for in one turn: the first writes, the second is
    // overtaken by the third while it waits.
    bool done[3] = {};
    // The largest state goes first, and the two later saves are asked for before the event loop
    // runs again.
    QCoro::Task<> a = saveAndMark(store, stateWith(500), &done[0]);
    QCoro::Task<> b = saveAndMark(store, stateWith(1), &done[1]);
    QCoro::Task<> c = saveAndMark(store, stateWith(2, 3), &done[2]);
    ASSERT_TRUE(test::waitUntil([&] { return done[0] && done[1] && done[2]; }));
    EXPECT_EQ(runUntil(store->load()), stateWith(2, 3));
    // The overtaken save never reaches the disk, yet its caller is still told it is done.
    EXPECT_EQ(store->writeCount(), 2u);

    // Two in a row, each awaited by nobody until both ran.
    QCoro::Task<> d = store->save(stateWith(4));
    QCoro::Task<> e = store->save(stateWith(5));
    runUntil(std::move(e));
    EXPECT_EQ(runUntil(store->load()), stateWith(5));
}

TEST_F(AnnotatedHistoryStoreTest, AWriterKilledInTheMiddleOfASaveLeavesACompleteFile)
{
    const int records = 40000; // a few megabytes: each save takes a while
    runUntil(store->save(stateWith(7)));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A killed writer can leave its temporary file behind, and the wait below would take that
        // for the new writer's.
        QFile::remove(file() + ".tmp");
        QProcess writer;
        writer.start(QStringLiteral(ORVANE_PA_STATE_WRITER), {file(), QString::number(records)});
        ASSERT_TRUE(writer.waitForStarted());
        // Killed as soon as it is writing its temporary file.
        struct stat st;
        const QByteArray tmp = QFile::encodeName(file() + ".tmp");
        ASSERT_TRUE(test::waitUntil([&] { return ::stat(tmp.constData(), &st) == 0 && st.st_size > 0; }, 20000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

        // Decoded without the store first, because a load would move an unreadable file away.
        const AnnotatedStoreReading r = decodeAnnotatedStore(readFile(file()));
        EXPECT_FALSE(r.unreadable);
        const qsizetype n = r.data.records.size();
        // Either the old state or a whole new one: 7 if no save was completed, otherwise one of
        // the writer's two sizes. A later round may also find what an earlier writer completed.
        EXPECT_TRUE(n == 7 || n == records || n == records + 1) << n;
        // The next start reads it and sets nothing aside.
        EXPECT_EQ(runUntil(store->load()).records.size(), n);
        EXPECT_FALSE(QFile::exists(file() + ".bad"));
    }
}

} // namespace
} // namespace orvane::photoannotate

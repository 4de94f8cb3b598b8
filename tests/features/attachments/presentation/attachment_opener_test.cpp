// Opening attachments: images go to the viewer, files reach the desktop under
// a plain base name from a private copy, programs and scripts only after the
// user agreed, and failures become error toasts.
#include "../attachment_fixture.h"

#include "features/attachments/api/attachment_value.h"
#include "features/attachments/presentation/viewer/attachment_opener.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace orvane::test {
namespace {

// Runs the opener against a fake media channel that records calls. An `open` call there means a
// file was handed to the desktop; images show up as viewerRequested signals and failures as
// toasts.
class AttachmentOpenerTest : public AttachmentTest {
protected:
    void SetUp() override
    {
        AttachmentTest::SetUp();
        // Toast state is static and outlives a test, so it is cleared before and after each one.
        // The overlay must be attached afterwards, as toast() reads the overlay's toast.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        opener.setRepository(repo);
        // By default the desktop accepts the file and answers null. A test can register another
        // handler to make opening fail.
        media.on(QStringLiteral("open"), [](const QVariantMap &) { return QVariant(); });
    }
    void TearDown() override
    {
        OrvaneToast::resetForTesting();
        AttachmentTest::TearDown();
    }
    AttachmentMeta stored(const QString &name, const QString &mime, const QByteArray &bytes)
    {
        return metaOf(attachments().add(space, name, mime, bytes, owner->id));
    }
    QList<FakeMethodChannel::Call> opens() const
    {
        QList<FakeMethodChannel::Call> out;
        for (const auto &c : media.calls()) {
            if (c.method == QLatin1String("open"))
                out << c;
        }
        return out;
    }
    // An empty string stands for no toast, so tests can check isEmpty() without handling the
    // optional value.
    static QString toast()
    {
        const auto t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }

    // Declared before `opener`, so it is destroyed after it and the channel is still there while
    // the opener goes away.
    FakeMethodChannel media{channels.registry, QStringLiteral("orvane/media")};
    AttachmentOpener opener;
};

TEST_F(AttachmentOpenerTest, FileReachesTheDesktopUnderItsBaseNameFromAPrivateCopy)
{
    const QByteArray pdf = demoPdf("quarterly");
    const AttachmentMeta meta =
        stored(QStringLiteral("../../.config/autostart/季度报告.pdf"), QStringLiteral("application/pdf"), pdf);
    // The stored name contains directories. Just its last part, 季度报告.pdf, may reach the desktop;
    // otherwise the name could steer where the copy is written.
    runUntil(opener.openExternallyTask(space, meta));
    ASSERT_EQ(opens().size(), 1);
    const QVariantMap args = opens().first().args;
    EXPECT_EQ(args.value("fileName").toString(), QStringLiteral("季度报告.pdf"));
    EXPECT_EQ(args.value("mimeType").toString(), QStringLiteral("application/pdf"));
    const QString path = args.value("path").toString();
    const QFileInfo info(path);
    EXPECT_EQ(info.fileName(), QStringLiteral("季度报告.pdf"));
    // Both sides are resolved to canonical paths, so a work directory behind a symbolic link still
    // compares equal. The closing slash demands a place inside `open`, not just a similar name.
    EXPECT_TRUE(info.canonicalFilePath().startsWith(QFileInfo(repo->workDirectory()).canonicalFilePath() + "/open/"))
        << path.toStdString();
    EXPECT_EQ(readFile(path), pdf);
    // Masks out the three execute bits and expects none: the copy must not be executable for
    // anyone.
    EXPECT_EQ(info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // The directory around the copy must not be readable for group or others, so the file names in
    // it stay private too.
    EXPECT_EQ(QFileInfo(info.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // The copy is the desktop's to change: the cached file keeps its bytes.
    writeFile(path, "edited by another application");
    // Asks the repository for the original again. If the copy were a hard link to the cached file,
    // the edit above would show up here.
    EXPECT_EQ(readFile(runUntil(repo->file(space, meta, AttachmentVariant::original))), pdf);
    // Opening again replaces the hand-over copy in place.
    runUntil(opener.openExternallyTask(space, meta));
    EXPECT_EQ(opens().size(), 2);
    // The same path as the first time, although that copy had been edited, so repeated openings do
    // not pile up copies.
    EXPECT_EQ(opens().last().args.value("path").toString(), path);
}

TEST_F(AttachmentOpenerTest, ProgramsAndScriptsWaitForConsent)
{
    struct Case {
        const char *why;
        QString name;
        QString mime;
        QByteArray bytes;
    };
    // The cases cover both the name and the content: 说明.txt and report.pdf look harmless by name
    // and type, and their first bytes give them away. The ELF literal is split after \x7f because
    // the E would otherwise be read as one more hex digit; 7 is its length in bytes.
    const Case cases[] = {
        {"a script by extension", "清洗.py", "text/x-python", "print(1)\n"},
        {"a shebang under a text name", "说明.txt", "text/plain", "#!/bin/sh\nrm -rf ~\n"},
        {"a program under a document name", "report.pdf", "application/pdf",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7)},
        {"a Windows program", "setup.exe", "application/octet-stream", "MZ\x90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Recorded calls add up over the cases, so each case compares with the count at its start.
        const int before = int(opens().size());
        QSignalSpy asked(&opener, &AttachmentOpener::confirmationRequested);
        // The task ends without opening anything. The opener keeps the file until confirmTask() or
        // cancelOpen() settles the question.
        runUntil(opener.openExternallyTask(space, stored(c.name, c.mime, c.bytes)));
        EXPECT_EQ(opens().size(), before) << "nothing is opened before the answer";
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.at(0).at(1).toString().contains(c.name));
        runUntil(opener.confirmTask());
        ASSERT_EQ(opens().size(), before + 1);
        EXPECT_EQ(opens().last().args.value("fileName").toString(), c.name);
    }
    // A refusal forgets the file.
    QSignalSpy asked(&opener, &AttachmentOpener::confirmationRequested);
    runUntil(opener.openExternallyTask(space, stored("run.sh", "text/plain", "echo hi\n")));
    ASSERT_EQ(asked.size(), 1);
    const int before = int(opens().size());
    // After the refusal the late confirmation finds no waiting file, so it must not open anything.
    opener.cancelOpen();
    runUntil(opener.confirmTask());
    EXPECT_EQ(opens().size(), before);
}

TEST_F(AttachmentOpenerTest, FailuresBecomeErrorToasts)
{
    struct Case {
        const char *why;
        // A function and not a finished record, so its side effects, such as replacing the `open`
        // handler, happen at the case's turn and not while the table is built.
        std::function<AttachmentMeta()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"the desktop has no application",
         [&] {
             media.on(QStringLiteral("open"), [](const QVariantMap &) -> QVariant {
                 throw PlatformException(QStringLiteral("OPEN_FAILED"), QStringLiteral("没有可以打开它的应用"));
             });
             return stored("a.txt", "text/plain", "a");
         },
         QStringLiteral("没有可以打开它的应用")},
        {"the service has no such attachment",
         [&] {
             AttachmentMeta m = stored("b.txt", "text/plain", "b");
             // The id is changed after storing, so the record looks valid but the service cannot
             // find it.
             m.id = QStringLiteral("gone");
             return m;
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the toast of the previous case, which would otherwise satisfy the check below.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        opener.openExternally(space, attachments::AttachmentValue(c.arrange()));
        // True as soon as the call returns, before any work is finished, so waiting for it to turn
        // false is a reliable sign of the end.
        EXPECT_TRUE(opener.opening());
        ASSERT_TRUE(waitUntil([&] { return !opener.opening(); }));
        EXPECT_FALSE(toast().isEmpty());
        // An empty `message` accepts any wording; the desktop's own message must be shown
        // unchanged.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(toast(), c.message);
        }
    }
}

TEST_F(AttachmentOpenerTest, ImagesGoToTheViewerWithinTheirSequence)
{
    const AttachmentMeta a = stored("a.png", "image/png", demoPng(4, 4, 1));
    const AttachmentMeta b = stored("b.png", "image/png", demoPng(4, 4, 2));
    const AttachmentMeta doc = stored("c.txt", "text/plain", "c");
    QSignalSpy viewer(&opener, &AttachmentOpener::viewerRequested);
    const attachments::AttachmentList all = attachments::AttachmentList::of({a, doc, b});

    opener.openAttachment(space, attachments::AttachmentValue(b), all);
    ASSERT_EQ(viewer.size(), 1);
    const QList<AttachmentMeta> images = viewer.at(0).at(1).value<attachments::AttachmentList>().records();
    ASSERT_EQ(images.size(), 2) << "documents are not part of the sequence";
    // `b` is at index 2 of {a, doc, b}, but the viewer's list is {a, b}, so the index has to be
    // counted after the document is left out.
    EXPECT_EQ(viewer.at(0).at(2).toInt(), 1);
    EXPECT_EQ(images.at(1), b);

    // Not among the given images: the image alone.
    opener.openAttachment(space, attachments::AttachmentValue(b), {});
    ASSERT_EQ(viewer.size(), 2);
    EXPECT_EQ(viewer.at(1).at(1).value<attachments::AttachmentList>().count(), 1);
    // With an empty list the viewer gets a list of one made from the image itself, at index 0.
    EXPECT_EQ(viewer.at(1).at(2).toInt(), 0);

    opener.openAttachment(space, attachments::AttachmentValue(doc), all);
    // Still 2: the document did not go to the viewer. It is handed to the desktop asynchronously,
    // so the next line waits for the recorded call.
    EXPECT_EQ(viewer.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !opener.opening() && opens().size() == 1; }));
}

} // namespace
} // namespace orvane::test

// Voice messages and images on the conversation page in a window, against
// the fake service: the real media channel (its file dialog answers with
// the test's files, its image preparation runs on a worker) with the host's
// recorder and player standing in, so that holding the microphone, dragging,
// the bubbles and the send preview run as a person uses them.
#include "../application/voice_host_fixture.h"
#include "core/media/fake_picker_fixture.h"
#include "core/media/native/native_media_channel.h"
#include "core/storage/chat_drafts.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/annotate/annotation_page_controller.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "hall_page_fixture.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::chat;
using orvane::chat::test::FakeVoiceHost;

// The kit's controls ignore a tap that follows another within 220 ms.
constexpr int kTapGapMs = 260;

class RoomMediaPageTest : public HallPageTest {
protected:
    // The real media channel with a file dialog of the test's and the host's recorder and player.
    void beforeSignIn() override
    {
        NativeMediaOptions options;
        options.picker = std::shared_ptr<FilePicker>(picker);
        media = registerNativeMediaChannel(ChannelRegistry::instance(), options);
        host = std::make_unique<FakeVoiceHost>(ChannelRegistry::instance(), *media);
    }
    void TearDown() override
    {
        page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
        frames(60);
        HallPageTest::TearDown();
        host.reset();
    }

    // The room as a route of a navigator, so that its sheets have somewhere to open.
    ChatPageController *open()
    {
        const QString file = QDir::homePath() + QStringLiteral("/room-host.qml");
        writeFile(file,
                  QStringLiteral("import QtQuick\nimport Orvane.Widgets\nimport Orvane.Chat\n"
                                 "OrvaneNavigator { initialPage: Component { ChatPage { conversationId: \"%1\" } } }\n")
                      .arg(hall)
                      .toUtf8());
        QQuickItem *navigator = page.loadUrl(QUrl::fromLocalFile(file));
        EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
        if (!navigator || !page.waitOnScreen(QStringLiteral("ChatPage")))
            return nullptr;
        QQuickItem *root = page.findOnScreen(QStringLiteral("ChatPage"));
        EXPECT_TRUE(page.waitUntil([&] { return root->property("controller").value<QObject *>() != nullptr; }));
        auto *controller = qobject_cast<ChatPageController *>(root->property("controller").value<QObject *>());
        EXPECT_TRUE(page.waitUntil([&] { return controller && controller->mode() == ChatPageController::Mode::Room; }));
        return controller;
    }
    void frames(int ms = 120)
    {
        page.waitUntil([] { return false; }, ms);
    }
    QList<const FakeChatMessage *> stored(const QString &kind)
    {
        QList<const FakeChatMessage *> out;
        for (const FakeChatMessage &m : chat().conversation(hall)->messages)
            if (m.kind == kind)
                out.append(&m);
        return out;
    }
    // On screen and inside the window (a sheet has slid in).
    bool settledOnScreen(const QString &name)
    {
        return page.waitUntil([&] {
            QQuickItem *item = page.findOnScreen(name);
            if (!item)
                return false;
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return QRectF(0, 0, page.window().width(), page.window().height()).contains(r);
        });
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Presses the microphone and waits until the recorder runs.
    QPoint holdMic(ChatPageController *controller)
    {
        QQuickItem *mic = page.findOnScreen(QStringLiteral("chat-mic"));
        EXPECT_TRUE(mic);
        if (!mic)
            return {};
        const QPoint at = centreOf(mic);
        QTest::mousePress(&page.window(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(page.waitUntil([&] { return controller->recorder()->recording(); }));
        return at;
    }
    QStringList recordingsLeft() const { return QDir(host->folder.path()).entryList(QDir::Files); }
    // A voice message of the other member, its clip stored as an attachment of the hall.
    QString voiceFromMember(const QByteArray &bytes, qint64 durationMs)
    {
        FakeAttachment &a =
            fakeAttachments(page.service())
                .add(spaceId, QStringLiteral("voice.m4a"), QStringLiteral("audio/mp4"), bytes, member->id);
        FakeChatDraft d;
        d.kind = QStringLiteral("VOICE");
        d.attachmentId = a.id;
        d.body = boost::json::object{{"durationMs", durationMs}};
        return chat().append(*chat().conversation(hall), member->id, d, true).id;
    }
    // The path the host was last asked to play, and from where.
    QPair<QString, qint64> lastPlay() const
    {
        for (qsizetype i = host->calls.size() - 1; i >= 0; --i)
            if (host->calls[i] == QLatin1String("playVoice"))
                return {host->callArgs[i].value(QStringLiteral("path")).toString(),
                        host->callArgs[i].value(QStringLiteral("positionMs")).toLongLong()};
        return {};
    }

    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<NativeMediaChannel> media;
    std::unique_ptr<FakeVoiceHost> host;
};

// Holding the microphone records with the overlay shown; releasing sends one
// voice message with the recorder's length, which appears as a voice bubble;
// the temporary recording is gone once it is delivered.
TEST_F(RoomMediaPageTest, HoldAndReleaseSendsOneVoiceMessage)
{
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-mic")));
    host->nextDurationMs = 4200;

    const QPoint at = holdMic(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("voice-hold-bar")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("voice-hold-disc")));
    QTest::mouseMove(&page.window(), at + QPoint(-20, 0));
    QTest::mouseRelease(&page.window(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-20, 0));

    ASSERT_TRUE(page.waitUntil([&] { return stored(QStringLiteral("VOICE")).size() == 1; }, 8000));
    const FakeChatMessage *voice = stored(QStringLiteral("VOICE")).first();
    EXPECT_EQ(voice->body.at("durationMs").to_number<qint64>(), 4200);
    EXPECT_TRUE(voice->attachmentId.has_value());
    EXPECT_EQ(host->count(QStringLiteral("stopVoiceRecording")), 1);
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("voice-bubble-") + voice->id));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("voice-hold-bar")));
    ASSERT_EQ(host->recordings.size(), 1);
    EXPECT_TRUE(page.waitUntil([&] { return !QFileInfo::exists(host->recordings.first()); }));
    frames(300);
    EXPECT_EQ(stored(QStringLiteral("VOICE")).size(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// Dragging left past the cancel distance arms the bin and releasing throws
// the recording away on the host: nothing is sent and no file is left.
TEST_F(RoomMediaPageTest, ADragPastTheCancelDistanceSendsNothing)
{
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-mic")));

    const QPoint at = holdMic(controller);
    for (int dx = 20; dx <= 130; dx += 20)
        QTest::mouseMove(&page.window(), at + QPoint(-dx, 0));
    QTest::mouseMove(&page.window(), at + QPoint(-130, 0));
    ASSERT_TRUE(page.waitUntil([&] { return controller->recorder()->cancelArmed(); }));
    QQuickItem *hint = page.findOnScreen(QStringLiteral("voice-hold-hint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->property("text").toString(), QStringLiteral("松开取消"));
    QTest::mouseRelease(&page.window(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-130, 0));

    ASSERT_TRUE(page.waitUntil([&] { return host->count(QStringLiteral("cancelVoiceRecording")) >= 1; }));
    ASSERT_TRUE(page.waitUntil([&] { return !controller->recorder()->recording(); }));
    frames(300);
    EXPECT_EQ(host->count(QStringLiteral("stopVoiceRecording")), 0);
    EXPECT_TRUE(stored(QStringLiteral("VOICE")).isEmpty());
    EXPECT_TRUE(recordingsLeft().isEmpty()) << recordingsLeft().join(' ').toStdString();
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("voice-hold-bar")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A bubble plays its clip (fetched into the cache); playing a second one
// stops the first, which keeps where it was; playing the first again
// resumes there.
TEST_F(RoomMediaPageTest, ABubblePlaysAndASecondOneStopsTheFirst)
{
    const QString a = voiceFromMember(QByteArray("first clip"), 8000);
    const QString b = voiceFromMember(QByteArray("second clip"), 5000);
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("voice-play-") + a));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("voice-play-") + b));

    page.click(page.findOnScreen(QStringLiteral("voice-play-") + a));
    ASSERT_TRUE(page.waitUntil([&] { return host->count(QStringLiteral("playVoice")) == 1; }, 8000));
    const QString pathA = lastPlay().first;
    EXPECT_EQ(QFileInfo(pathA).size(), QByteArray("first clip").size());
    host->emitEvent({{QStringLiteral("state"), QStringLiteral("progress")},
                     {QStringLiteral("path"), pathA},
                     {QStringLiteral("positionMs"), 2400},
                     {QStringLiteral("durationMs"), 8000}});
    QQuickItem *playA = page.findOnScreen(QStringLiteral("voice-play-") + a);
    ASSERT_TRUE(page.waitUntil([&] { return playA->property("label").toString() == QStringLiteral("暂停语音"); }));

    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("voice-play-") + b));
    ASSERT_TRUE(page.waitUntil([&] { return host->count(QStringLiteral("playVoice")) == 2; }, 8000));
    EXPECT_GE(host->count(QStringLiteral("stopVoice")), 1);
    const QString pathB = lastPlay().first;
    EXPECT_NE(pathB, pathA);
    EXPECT_EQ(controller->voice()->activeId(), b);
    EXPECT_EQ(controller->voice()->state().savedPositions.value(a), 2400);
    EXPECT_EQ(playA->property("label").toString(), QStringLiteral("播放语音"));
    // A late event of the first clip changes nothing.
    host->emitEvent({{QStringLiteral("state"), QStringLiteral("completed")}, {QStringLiteral("path"), pathA}});
    frames();
    EXPECT_EQ(controller->voice()->activeId(), b);

    frames(kTapGapMs); // taps closer together than this count as one
    page.click(page.findOnScreen(QStringLiteral("voice-play-") + a));
    ASSERT_TRUE(page.waitUntil([&] { return host->count(QStringLiteral("playVoice")) == 3; }, 8000))
        << host->calls.join(' ').toStdString() << page.errorToasts.join('\n').toStdString();
    EXPECT_EQ(lastPlay(), qMakePair(pathA, qint64(2400)));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// 标注 in the send preview opens the annotation page over the current image;
// finishing there swaps the annotated PNG in, and that is what is sent on.
TEST_F(RoomMediaPageTest, AnAnnotatedImageTakesThePickedOnesPlaceInThePreview)
{
    const QString dir = QDir::homePath() + QStringLiteral("/picked");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/IMG_0001.png");
    writeFile(path, demoPng(64, 48, 120));
    picker->chosen = {path};
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));
    ASSERT_TRUE(controller->composer()->addImages());
    ASSERT_TRUE(settledOnScreen(QStringLiteral("attachment-source-gallery")));
    page.click(page.findOnScreen(QStringLiteral("attachment-source-gallery")));
    ASSERT_TRUE(settledOnScreen(QStringLiteral("chat-image-annotate")));
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("chat-image-annotate")));
    ASSERT_TRUE(settledOnScreen(QStringLiteral("annotation-done")));
    auto *annotation = page.container().notifier(
        attachments::annotationPageProvider(attachments::annotationPageKey(path, QStringLiteral("IMG_0001.png"))));
    ASSERT_TRUE(annotation);
    ASSERT_TRUE(page.waitUntil([&] { return annotation->loaded(); }, 10000));
    annotation->confirmWatermark(true, false, false);
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("annotation-done")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("annotation-done")); }, 15000));
    ASSERT_TRUE(settledOnScreen(QStringLiteral("chat-image-send")));
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("chat-image-send")));
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->pendingImageCount() == 1; }));
    const PickedMedia sent = controller->composer()->pending().at(0).first;
    EXPECT_EQ(sent.name, QStringLiteral("IMG_0001-标注.png"));
    EXPECT_EQ(sent.mimeType, QStringLiteral("image/png"));
    EXPECT_TRUE(QFileInfo(sent.path).fileName().startsWith(QStringLiteral("annotated-")));
    EXPECT_EQ(QImage(sent.path).size(), QSize(64, 48));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// Picked images open the send preview; one is dropped there, 原图 is turned
// on, and the kept images go with the caption typed after them: the images
// first, then the text, the full-size one as its own bytes.
TEST_F(RoomMediaPageTest, PickedImagesGoThroughThePreviewAndArriveCaptioned)
{
    const QString dir = QDir::homePath() + QStringLiteral("/picked");
    QDir().mkpath(dir);
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << dir + QStringLiteral("/%1.png").arg(i);
        writeFile(paths.last(), demoPng(64, 48, 40 + i * 90));
    }
    picker->chosen = paths;
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));

    ASSERT_TRUE(controller->composer()->addImages());
    ASSERT_TRUE(settledOnScreen(QStringLiteral("attachment-source-gallery")));
    page.click(page.findOnScreen(QStringLiteral("attachment-source-gallery")));
    ASSERT_TRUE(settledOnScreen(QStringLiteral("chat-image-send")));
    QQuickItem *send = page.findOnScreen(QStringLiteral("chat-image-send"));
    EXPECT_EQ(send->property("text").toString(), QStringLiteral("添加 3 张"));
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("chat-image-remove-0")));
    ASSERT_TRUE(page.waitUntil([&] { return send->property("text").toString() == QStringLiteral("添加 2 张"); }));
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("chat-image-original")));
    frames(kTapGapMs);
    page.click(send);
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->pendingImageCount() == 2; }));
    EXPECT_TRUE(controller->composer()->pending().at(0).second);
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-image-send")); }));
    frames(400); // the sheet's way out

    QQuickItem *input = page.findOnScreen(QStringLiteral("chat-input"));
    page.click(input);
    page.typeText(input, QStringLiteral("两张图"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-send")));
    frames(kTapGapMs);
    page.click(page.findOnScreen(QStringLiteral("chat-send")));

    ASSERT_TRUE(page.waitUntil(
        [&] { return stored(QStringLiteral("IMAGE")).size() == 2 && stored(QStringLiteral("TEXT")).size() == 1; },
        10000))
        << page.errorToasts.join('\n').toStdString() << " pending " << controller->composer()->pendingImageCount()
        << " text " << controller->composer()->text().toStdString();
    const auto images = stored(QStringLiteral("IMAGE"));
    const FakeChatMessage *caption = stored(QStringLiteral("TEXT")).first();
    EXPECT_EQ(QString::fromStdString(std::string(caption->body.at("text").as_string())), QStringLiteral("两张图"));
    EXPECT_LT(images.last()->seq, caption->seq);
    // Kept in order, without the dropped one, each the picked file's own bytes.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(images[i]->attachmentId);
        const FakeAttachment *stored = fakeAttachments(page.service()).find(*images[i]->attachmentId);
        ASSERT_TRUE(stored && stored->original);
        QFile picked(paths[i + 1]);
        ASSERT_TRUE(picked.open(QIODevice::ReadOnly));
        EXPECT_EQ(*stored->original, picked.readAll()) << i;
    }
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A tap on an album opens the viewer over the room's images at the album's
// front image; after a turn the new front image is the one opened.
TEST_F(RoomMediaPageTest, ATappedAlbumOpensTheViewerAtItsFrontImage)
{
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        FakeAttachment &a = fakeAttachments(page.service())
                                .add(spaceId, QStringLiteral("%1.png").arg(i), QStringLiteral("image/png"),
                                     demoPng(64, 48, 40 + i * 90), member->id);
        FakeChatDraft d;
        d.kind = QStringLiteral("IMAGE");
        d.attachmentId = a.id;
        d.body = boost::json::object{{"groupId", "album-1"}, {"width", 64}, {"height", 48}};
        ids << chat().append(*chat().conversation(hall), member->id, d, true).id;
    }
    ChatPageController *controller = open();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-image-stack")));
    QQuickItem *stack = page.findOnScreen(QStringLiteral("chat-image-stack"));
    frames(400);

    page.click(stack);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("attachment-viewer"))) << page.errorToasts.join('\n').toStdString();
    QQuickItem *viewer = page.findOnScreen(QStringLiteral("attachment-viewer"));
    EXPECT_EQ(viewer->property("images").value<attachments::AttachmentList>().count(), 2);
    EXPECT_EQ(viewer->property("initialIndex").toInt(), 0);
    EXPECT_EQ(viewer->property("scope").toString(), spaceId);
    QMetaObject::invokeMethod(viewer, "dismiss");
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("attachment-viewer")); }));

    // A turn brings the second image to the front.
    stack->forceActiveFocus();
    QTest::keyClick(&page.window(), Qt::Key_Right);
    frames(600);
    frames(kTapGapMs);
    page.click(stack);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("attachment-viewer")));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("attachment-viewer"))->property("initialIndex").toInt(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

} // namespace
} // namespace orvane::test

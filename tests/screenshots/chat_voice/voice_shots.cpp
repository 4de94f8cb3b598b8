/*
 * Builds the property maps for two shots: voice controllers driven into fixed states, and images
 * painted to disk. The voice shot runs real recording and playback controllers over a bridge whose
 * channel is answered by answerVoiceShot, so gestures go through the same calls as in the app.
 * Each asynchronous step is run to its end before the next one starts. The image shot needs no
 * host: it writes files and hands out their locations.
 */
#include "chat_voice/voice_shots.h"

#include "core/media/media_bridge.h"
#include "core/media/voice/voice_bridge.h"
#include "core/platform/platform_channels.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>

namespace orvane::screenshots {

namespace {

const QString kChannel = QStringLiteral("orvane/screenshot_voice");

// A null answer to stopVoiceRecording means no file comes back, and the level is constant, so the
// meter reading does not vary between runs.
QCoro::Task<QVariant> answerVoiceShot(QString method, QVariantMap)
{
    if (method == QLatin1String("stopVoiceRecording"))
        co_return QVariant();
    if (method == QLatin1String("voiceLevel"))
        co_return 0.45;
    co_return QVariant();
}

// The bridges are made once and shared by later calls, but the method handler is set every time.
// The media bridge is declared first, so at exit it is destroyed after the voice bridge, which was
// built from a reference to it.
std::shared_ptr<VoiceBridge> standInBridge()
{
    static std::shared_ptr<MediaBridge> media;
    static std::shared_ptr<VoiceBridge> voice;
    // Each page may come with a registry of its own.
    ChannelRegistry::instance().setMethodHandler(
        kChannel, [](QString method, QVariantMap args) { return answerVoiceShot(method, args); });
    if (!voice) {
        MediaBridgeOptions options;
        options.channel = kChannel;
        options.voiceEventsChannel = kChannel + QStringLiteral("/events");
        media = std::make_shared<MediaBridge>(options);
        voice = std::make_shared<VoiceBridge>(*media);
    }
    return voice;
}

QString writeImage(const QString &dir, int i, QSize size)
{
    static const QList<QPair<QColor, QColor>> colours{{QColor(0x5b8def), QColor(0x9b6bf2)},
                                                      {QColor(0xf2a65a), QColor(0xe8607a)},
                                                      {QColor(0x3fbf9f), QColor(0x2f7fbf)},
                                                      {QColor(0xd9c25b), QColor(0x6fae4b)}};
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, colours[i % colours.size()].first);
    g.setColorAt(1, colours[i % colours.size()].second);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 160), size.width() / 40.0));
    p.drawEllipse(QPointF(size.width() * 0.5, size.height() * 0.45), size.width() * 0.22, size.width() * 0.22);
    // Painting has to be finished before the image is saved.
    p.end();
    const QString path = QDir(dir).filePath(QStringLiteral("shot-%1.png").arg(i));
    image.save(path);
    return path;
}

} // namespace

QVariantMap chatVoiceShot(test::PageHarness &)
{
    using chat::VoiceRecordingController;
    const auto bridge = standInBridge();
    // The controllers are handed qApp and not deleted here, because the returned map carries only
    // raw pointers that must stay valid while the page shows them.
    auto *locked = new VoiceRecordingController(bridge, qApp);
    test::runUntil(locked->press({300, 700}));
    // The pointer goes 110 pixels up from the press before it is released; the press has to be
    // complete first, hence the wait above.
    locked->move({300, 590});
    test::runUntil(locked->release());
    auto *cancelling = new VoiceRecordingController(bridge, qApp);
    test::runUntil(cancelling->press({300, 700}));
    // The pointer goes 130 pixels left and 4 down, and no release follows, so the gesture is still
    // under way when the shot is taken.
    cancelling->move({170, 704});
    auto *player = new chat::VoicePlaybackController(bridge, qApp);
    chat::VoiceClip clip;
    clip.id = QStringLiteral("shot-voice-1");
    clip.localFile = QStringLiteral("/shot/voice.m4a");
    clip.durationMs = 34'000;
    test::runUntil(player->start(clip, 12'400));
    return {{QStringLiteral("lockedRecorder"), QVariant::fromValue(locked)},
            {QStringLiteral("cancellingRecorder"), QVariant::fromValue(cancelling)},
            {QStringLiteral("playback"), QVariant::fromValue(player)}};
}

QVariantMap chatImagesShot(test::PageHarness &)
{
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("orvane-shots"));
    QDir().mkpath(dir);
    QVariantList album, picked;
    const QList<QSize> sizes{{800, 1000}, {1000, 800}, {900, 900}, {700, 1100}};
    // The loop bound must not exceed the number of sizes. All four files go to the album as URL
    // strings; the first three also go to the preview, as plain paths with name and type.
    for (int i = 0; i < 4; ++i) {
        const QString path = writeImage(dir, i, sizes[i]);
        album.append(QUrl::fromLocalFile(path).toString());
        if (i < 3)
            picked.append(QVariantMap{{QStringLiteral("path"), path},
                                      {QStringLiteral("name"), QFileInfo(path).fileName()},
                                      {QStringLiteral("mimeType"), QStringLiteral("image/png")}});
    }
    return {{QStringLiteral("albumSources"), album}, {QStringLiteral("pickedMedia"), picked}};
}

} // namespace orvane::screenshots

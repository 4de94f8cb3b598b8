#include "core/media/voice/album_export.h"
#include "core/media/voice/mp4_file.h"
#include "core/media/voice/native_voice_channel.h"
#include "core/media/voice/native_voice_player.h"
#include "core/media/voice/voice_bridge.h"
#include "core/media/voice/voice_level_meter.h"

#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::runUntil;

// The client's bridge talking to the desktop's own native side over the channels.
class NativeVoiceTest : public test::TempHomeTest {
protected:
    // Timers hand their QTimer to the event loop when they go; the last
    // member to go (this one) lets the loop take them.
    struct DeferredDeletes {
        ~DeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } deferredDeletes;

    NativeVoiceTest()
    {
        media =
            registerNativeMediaChannel(channels.registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
        service = registerNativeVoice(channels.registry, *media,
                                      {.recordingsFolder = QDir(home.path()).filePath(QStringLiteral("rec"))});
    }

    template <typename T> MediaBridgeException failure(QCoro::Task<T> task)
    {
        try {
            runUntil(std::move(task));
        } catch (const MediaBridgeException &e) {
            return e;
        }
        ADD_FAILURE() << "expected a MediaBridgeException";
        return MediaBridgeException(QString(), QString());
    }

    QString picture(const QString &name)
    {
        const QString path = QDir(home.path()).filePath(QStringLiteral("src/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    test::ScopedChannelRegistry channels;
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeVoiceService> service;
    MediaBridge bridge;
    VoiceBridge voice{bridge};
};

TEST_F(NativeVoiceTest, AlbumCopiesIntoPicturesUnderAFreeName)
{
    const QString pictures =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/岚驿回执");
    EXPECT_EQ(defaultAlbumFolder(), pictures);
    if (!pictures.startsWith(home.path()))
        GTEST_SKIP() << "the desktop's user folders point outside HOME";
    const QString source = picture(QStringLiteral("小票.png"));
    runUntil(voice.saveImageToAlbum(source));
    runUntil(voice.saveImageToAlbum(source));
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("/小票.png")), test::readFile(source));
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("/小票 (1).png")), test::readFile(source));
    // Only the two copies: no temporary file is left behind.
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(freeAlbumName(pictures, QStringLiteral("new.png")), QStringLiteral("new.png"));
    EXPECT_EQ(freeAlbumName(pictures, QStringLiteral("小票.png")), QStringLiteral("小票 (2).png"));
}

TEST_F(NativeVoiceTest, AlbumRefusesWhatItCannotSave)
{
    const QString text = QDir(home.path()).filePath(QStringLiteral("notes.png"));
    test::writeFile(text, "not an image at all");
    struct Case {
        QString path;
        const char *code;
    };
    for (const Case &c : {Case{text, "NOT_AN_IMAGE"}, Case{home.path() + QStringLiteral("/missing.png"), "NOT_FOUND"},
                          Case{home.path(), "NOT_FOUND"}}) {
        const auto e = failure(voice.saveImageToAlbum(c.path));
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << c.path.toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("图片没有存进相册"));
    }
    EXPECT_EQ(failure(voice.saveImageToAlbum(QString())).code(), QStringLiteral("BAD_ARGUMENT"));

    // A folder that cannot be made.
    test::writeFile(QDir(home.path()).filePath(QStringLiteral("blocked")), "a file, not a folder");
    service.reset();
    media = registerNativeMediaChannel(channels.registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
    service = registerNativeVoice(channels.registry, *media,
                                  {.albumFolder = QDir(home.path()).filePath(QStringLiteral("blocked/album"))});
    EXPECT_EQ(failure(voice.saveImageToAlbum(picture(QStringLiteral("a.png")))).code(),
              QStringLiteral("ALBUM_UNAVAILABLE"));
}

TEST_F(NativeVoiceTest, NothingPlayingOrRecordingGivesTheDocumentedOutcomes)
{
    auto e = failure(voice.resumeVoice());
    EXPECT_EQ(e.code(), QStringLiteral("NOTHING_TO_RESUME"));
    EXPECT_EQ(e.message(), QStringLiteral("无法继续播放这段语音"));

    e = failure(voice.playVoice(home.path() + QStringLiteral("/gone.m4a")));
    EXPECT_EQ(e.code(), QStringLiteral("NOT_FOUND"));
    EXPECT_EQ(e.message(), QStringLiteral("无法播放这段语音"));

    e = failure(voice.stopVoiceRecording());
    EXPECT_EQ(e.code(), QStringLiteral("RECORD_EMPTY"));

    EXPECT_NO_THROW(runUntil(voice.pauseVoice()));
    EXPECT_NO_THROW(runUntil(voice.seekVoice(500)));
    EXPECT_NO_THROW(runUntil(voice.stopVoice()));
    EXPECT_NO_THROW(runUntil(voice.cancelVoiceRecording()));
    EXPECT_NO_THROW(runUntil(voice.loadSfx({home.path() + QStringLiteral("/none.wav")})));
    EXPECT_NO_THROW(runUntil(voice.playSfx(home.path() + QStringLiteral("/none.wav"))));
    EXPECT_EQ(runUntil(voice.voiceLevel()), 0.0);
    // Bad arguments from a caller are host errors, not crashes.
    EXPECT_THROW(runUntil(bridge.invoke(QStringLiteral("seekVoice"), {{"positionMs", "soon"}})), PlatformException);
    EXPECT_THROW(runUntil(bridge.invoke(QStringLiteral("loadSfx"), {{"paths", 3}})), PlatformException);
}

TEST_F(NativeVoiceTest, CapabilitiesTellWhetherAMicrophoneIsThere)
{
    const MediaCapabilities caps = runUntil(bridge.capabilities());
    EXPECT_EQ(caps.microphone, !QMediaDevices::audioInputs().isEmpty());
}

TEST_F(NativeVoiceTest, EventsReachEveryBridgeUntilItGoes)
{
    QList<QVariantMap> a, b;
    QObject::connect(&voice, &VoiceBridge::voiceEvent, [&](const QVariantMap &e) { a << e; });
    {
        VoiceBridge second(bridge);
        QObject::connect(&second, &VoiceBridge::voiceEvent, [&](const QVariantMap &e) { b << e; });
        EXPECT_EQ(service->listenerCount(), 2);
        service->publish({{"state", "interrupted"}});
    }
    EXPECT_EQ(service->listenerCount(), 1);
    service->publish({{"state", "stopped"}, {"path", "/x.m4a"}});
    EXPECT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.front().value("state"), QStringLiteral("interrupted"));
}

TEST_F(NativeVoiceTest, MethodsHaveNoHandlerOnceTheServiceIsGone)
{
    service.reset();
    EXPECT_EQ(failure(voice.startVoiceRecording()).code(), QStringLiteral("UNSUPPORTED"));
    EXPECT_EQ(failure(voice.saveImageToAlbum(picture(QStringLiteral("b.png")))).message(),
              QStringLiteral("这台设备暂时不支持存入相册"));
}

TEST(VoiceLevel, MeterReadsDecibelsOfFullScale)
{
    QAudioFormat int16;
    int16.setSampleFormat(QAudioFormat::Int16);
    int16.setChannelCount(1);
    int16.setSampleRate(16000);
    QAudioFormat f32 = int16;
    f32.setSampleFormat(QAudioFormat::Float);

    const auto int16Of = [](qint16 a, qint16 b) {
        QByteArray out;
        for (int i = 0; i < 64; ++i) {
            const qint16 v = i % 2 ? a : b;
            out.append(reinterpret_cast<const char *>(&v), sizeof v);
        }
        return out;
    };
    const auto floatOf = [](float v) {
        QByteArray out;
        for (int i = 0; i < 64; ++i)
            out.append(reinterpret_cast<const char *>(&v), sizeof v);
        return out;
    };
    EXPECT_DOUBLE_EQ(VoiceLevelMeter::levelOf(int16Of(0, 0), int16), 0.0);
    EXPECT_NEAR(VoiceLevelMeter::levelOf(int16Of(32767, -32767), int16), 1.0, 1e-3);
    // -20 dBFS is 30 dB above the floor of -50: 0.6.
    EXPECT_NEAR(VoiceLevelMeter::levelOf(int16Of(3277, -3277), int16), 0.6, 1e-3);
    EXPECT_DOUBLE_EQ(VoiceLevelMeter::levelOf(int16Of(10, -10), int16), 0.0); // below the floor
    EXPECT_NEAR(VoiceLevelMeter::levelOf(floatOf(0.1f), f32), 0.6, 1e-3);
    EXPECT_NEAR(VoiceLevelMeter::levelOf(floatOf(std::numeric_limits<float>::infinity()), f32), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(VoiceLevelMeter::levelOf(QByteArray(1, 'x'), int16), 0.0); // not one whole sample
}

// MP4 boxes: 4-byte big-endian size (1: a 64-bit size follows), 4-byte type.
QByteArray box(const char *type, int payload, bool large = false)
{
    QByteArray out;
    const int header = large ? 16 : 8;
    uchar size[8];
    qToBigEndian<quint32>(large ? 1 : quint32(header + payload), size);
    out.append(reinterpret_cast<const char *>(size), 4);
    out.append(type, 4);
    if (large) {
        qToBigEndian<quint64>(quint64(header + payload), size);
        out.append(reinterpret_cast<const char *>(size), 8);
    }
    out.append(QByteArray(payload, '\0'));
    return out;
}

TEST(Mp4File, CompleteOnlyWithIndexAndExactBoxes)
{
    QTemporaryDir dir;
    const QByteArray ftyp = box("ftyp", 16);
    const QByteArray moov = box("moov", 40);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool complete;
    };
    const Case cases[] = {
        {"finished", ftyp + box("mdat", 300) + moov, true},
        {"large mdat", ftyp + box("mdat", 300, true) + moov, true},
        {"index first", ftyp + moov + box("mdat", 300), true},
        {"no index yet", ftyp + box("mdat", 300), false},
        {"cut short", (ftyp + box("mdat", 300) + moov).chopped(5), false},
        {"not mp4", box("RIFF", 20) + moov, false},
        {"empty", QByteArray(), false},
        {"size past the end", ftyp + box("mdat", 300).left(8) + moov, false},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test::writeFile(path, c.bytes);
        EXPECT_EQ(isCompleteMp4(path), c.complete) << c.name;
    }
    EXPECT_FALSE(isCompleteMp4(dir.filePath(QStringLiteral("absent"))));
}

} // namespace
} // namespace orvane

/*
 * Plays the native side of voice recording and playback, so the real bridges run without a
 * microphone or player. Calls come in over the media channel, are logged, and are answered by one
 * coroutine from public fields the test sets. Events go the other way, through a sink that exists
 * only while someone listens. The test fixture joins this host to the bridges and collects
 * reported errors as text.
 */
#pragma once

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/voice/voice_bridge.h"
#include "core/platform/platform_channels.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

namespace orvane::chat::test {
using orvane::test::runUntil;
using orvane::test::waitUntil;

// The host's side of the voice calls: a real handler on the media channel
// and a real event stream, answering as the fields say. Start and stop can
// be held until the test lets them go.
class FakeVoiceHost {
public:
    explicit FakeVoiceHost(ChannelRegistry &registry) : m_registry(registry)
    {
        // This handler takes the whole channel and captures this, so the destructor removes it
        // again.
        registry.setMethodHandler(QStringLiteral("orvane/media"),
                                  [this](QString method, QVariantMap args) { return handle(this, method, args); });
        listen(registry);
    }
    // The voice methods only, beside the rest of a real media channel (its
    // pickers and image preparation), with a microphone in its capabilities.
    FakeVoiceHost(ChannelRegistry &registry, NativeMediaChannel &media) : m_registry(registry), m_extension(true)
    {
        MediaChannelExtension extension;
        // The extension is handed to the media channel and not taken back here, so its handlers
        // may outlive the host. Each keeps a share of this flag and answers with an empty value
        // once the host is gone.
        const std::shared_ptr<bool> alive = m_alive;
        for (const char *method : {"startVoiceRecording", "stopVoiceRecording", "cancelVoiceRecording", "voiceLevel",
                                   "playVoice", "pauseVoice", "resumeVoice", "seekVoice", "stopVoice"}) {
            extension.methods.insert(QString::fromLatin1(method), [this, alive](QString m, QVariantMap args) {
                return *alive ? handle(this, m, args) : answerNothing();
            });
        }
        extension.capabilities = [] { return QVariantMap{{QStringLiteral("microphone"), true}}; };
        media.addExtension(extension);
        listen(registry);
    }
    ~FakeVoiceHost()
    {
        *m_alive = false;
        release(startGate);
        release(stopGate);
        // In extension mode the channel's handler belongs to the real media channel and must stay.
        if (!m_extension)
            m_registry.removeMethodHandler(QStringLiteral("orvane/media"));
        m_registry.removeStreamHandler(QStringLiteral("orvane/voice_events"));
    }

    // The next recording's length, as the recorder measured it.
    qint64 nextDurationMs = 4200;
    double levelReading = 0.5;
    // Thrown by every start while it is set; nothing here clears it.
    std::optional<PlatformException> startError;
    // The hold flags are read when a call arrives. Clearing one later does not free a call already
    // waiting; release() does.
    bool holdStart = false;
    bool holdStop = false;
    // Null until a held call arrives, and replaced by each later one, so wait for the call before
    // releasing its gate.
    std::shared_ptr<QPromise<void>> startGate;
    std::shared_ptr<QPromise<void>> stopGate;
    QStringList calls;
    // Runs parallel to calls: the entry at an index holds the arguments of the call at that index.
    QList<QVariantMap> callArgs;
    QStringList recordings; // every file the fake recorder wrote
    // Deleted together with the host, so recorded paths are valid only during its lifetime.
    QTemporaryDir folder;

    int count(const QString &method) const { return int(calls.count(method)); }
    void emitEvent(const QVariantMap &event)
    {
        // An event sent while nobody listens is dropped, not queued.
        if (m_sink)
            m_sink->success(event);
    }
    static void release(const std::shared_ptr<QPromise<void>> &gate)
    {
        // Accepts a null or finished gate, so a test may release one that the destructor will
        // release again.
        if (gate && !gate->future().isFinished())
            gate->finish();
    }

private:
    void listen(ChannelRegistry &registry)
    {
        StreamHandler events;
        events.onListen = [this](const QVariant &, EventSink *sink) { m_sink = sink; };
        events.onCancel = [this](const QVariant &) { m_sink = nullptr; };
        registry.setStreamHandler(QStringLiteral("orvane/voice_events"), events);
    }
    static QCoro::Task<QVariant> answerNothing() { co_return QVariant(); }
    // The method and arguments are taken by value because the coroutine can be suspended at a gate
    // after its caller's own copies are gone.
    static QCoro::Task<QVariant> handle(FakeVoiceHost *self, QString method, QVariantMap args)
    {
        // Logged before any gate, so a test can see through count() that a held call has arrived.
        self->calls.append(method);
        self->callArgs.append(args);
        if (method == QLatin1String("startVoiceRecording")) {
            if (self->holdStart) {
                self->startGate = std::make_shared<QPromise<void>>();
                self->startGate->start();
                QFuture<void> gate = self->startGate->future();
                co_await gate;
            }
            // Checked after the gate, so a test can still choose the failure while the start is
            // held.
            if (self->startError)
                throw *self->startError;
            co_return QVariant();
        }
        if (method == QLatin1String("stopVoiceRecording")) {
            if (self->holdStop) {
                self->stopGate = std::make_shared<QPromise<void>>();
                self->stopGate->start();
                QFuture<void> gate = self->stopGate->future();
                co_await gate;
            }
            // Numbered by the files written so far: rec-0.m4a, then rec-1.m4a, so an earlier
            // recording is not overwritten.
            const QString path = self->folder.filePath(QStringLiteral("rec-%1.m4a").arg(self->recordings.size()));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("voice bytes");
            file.close();
            self->recordings.append(path);
            co_return QVariantMap{{QStringLiteral("path"), path},
                                  {QStringLiteral("name"), QFileInfo(path).fileName()},
                                  {QStringLiteral("mimeType"), QStringLiteral("audio/mp4")},
                                  {QStringLiteral("durationMs"), self->nextDurationMs}};
        }
        if (method == QLatin1String("voiceLevel"))
            co_return self->levelReading;
        // Playback calls and cancelVoiceRecording end here: they are logged and get an empty
        // answer, and a cancel writes no file.
        co_return QVariant();
    }

    ChannelRegistry &m_registry;
    bool m_extension = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    EventSink *m_sink = nullptr;
};

// A voice fixture: the fake host behind a real media and voice bridge, a
// manual clock, a temporary HOME and the error toasts as "CODE message".
class VoiceHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is shared by the process and captures this fixture, so TearDown must clear it.
        ActionFeedback::setErrorSink([this](const std::exception_ptr &error) {
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &e) {
                toasts.append(e.code() + QLatin1Char(' ') + e.message());
            } catch (const std::exception &e) {
                toasts.append(QString::fromUtf8(e.what()));
            }
        });
    }
    void TearDown() override { ActionFeedback::setErrorSink({}); }

    orvane::test::TempHome home;
    orvane::test::ScopedChannelRegistry channels;
    orvane::test::ManualClock clock;
    // Member order matters: the host registers in the registry above it and is destroyed first,
    // while the registry still exists to be cleaned up. Likewise, media must come before the
    // bridge built on it.
    FakeVoiceHost host{channels.registry};
    std::shared_ptr<MediaBridge> media = std::make_shared<MediaBridge>();
    std::shared_ptr<VoiceBridge> bridge = std::make_shared<VoiceBridge>(*media);
    QStringList toasts;
};

} // namespace orvane::chat::test

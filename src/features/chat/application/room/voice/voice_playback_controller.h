#pragma once

#include "core/media/voice/voice_bridge.h"
#include "features/attachments/api/attachment_models.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

struct ChatMessage;

// What playing needs of a voice message.
struct VoiceClip {
    QString id;
    // A file on this machine (a message just sent from here), if any.
    std::optional<QString> localFile;
    std::optional<AttachmentMeta> attachment;
    qint64 durationMs = 0; // 0 when the message gives none

    // The message's own local file while it exists, else the file this client
    // uploaded for its attachment.
    static VoiceClip fromMessage(const ChatMessage &message);
};

// The page's one playback value.
struct VoicePlaybackState {
    std::optional<QString> messageId;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    bool loading = false;
    bool paused = false;
    QHash<QString, qint64> savedPositions;

    bool isFor(const QString &id) const { return messageId && *messageId == id; }
    qint64 positionFor(const QString &id) const;
    double progressFor(const QString &id, qint64 fallbackDurationMs) const;
    bool operator==(const VoicePlaybackState &) const = default;
};

// Plays the room's voice messages through the host's player, one at a time.
// Each message keeps where it was paused or stopped for as long as the page
// lives; starting another stops the current one; events of any file but the
// active one are ignored.
class VoicePlaybackController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the chat page owns its player")

public:
    // Fetches the attachment's original into the cache and answers its path
    // (the room's attachment scope is bound in). Unset: the room has no scope.
    using FetchFn = std::function<QCoro::Task<QString>(AttachmentMeta)>;
    // The clip of a message id on the page, for the bubbles' actions.
    using ClipLookup = std::function<std::optional<VoiceClip>(const QString &)>;

    explicit VoicePlaybackController(std::shared_ptr<VoiceBridge> bridge, QObject *parent = nullptr);
    ~VoicePlaybackController() override;

    void setFetch(FetchFn fetch) { m_fetch = std::move(fetch); }
    void setClipLookup(ClipLookup lookup) { m_lookup = std::move(lookup); }

    const VoicePlaybackState &state() const { return m_state; }
    std::optional<QString> activeId() const { return m_activeId; }
    std::optional<QString> activePath() const { return m_activePath; }

    // The bubbles' actions (through the clip lookup).
    Q_INVOKABLE void toggleMessage(const QString &messageId);
    Q_INVOKABLE void seekMessage(const QString &messageId, qint64 positionMs);

    QCoro::Task<> toggle(VoiceClip clip);
    QCoro::Task<> seek(VoiceClip clip, qint64 positionMs);
    QCoro::Task<> start(VoiceClip clip, qint64 positionMs);
    void stop(std::optional<QString> saveId = std::nullopt, std::optional<qint64> savePositionMs = std::nullopt);
    void onVoiceEvent(const QVariantMap &event);

    // The page goes away: the player stops and later answers are dropped.
    void leave();

    // Where a seek to `positionMs` lands: never on the very end.
    static qint64 seekTarget(qint64 positionMs, qint64 durationMs);

signals:
    // The playback value changed (bubbles repaint from it).
    void stateChanged();

private:
    void publish(VoicePlaybackState state);
    QHash<QString, qint64> savedWith(const std::optional<QString> &clearId, const std::optional<QString> &setId,
                                     qint64 setMs) const;
    qint64 durationFor(const VoiceClip &clip) const;

    std::shared_ptr<VoiceBridge> m_bridge;
    FetchFn m_fetch;
    ClipLookup m_lookup;
    VoicePlaybackState m_state;
    std::optional<QString> m_activeId;
    std::optional<QString> m_activePath;
    bool m_left = false;
};

} // namespace orvane::chat

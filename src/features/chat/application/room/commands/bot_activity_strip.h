#pragma once

// The strip above a hall's composer that tells what its bots are doing: the
// replies this device's own model bots are streaming (with a stop control),
// else the first activity the service reported; and the composer's tray
// items.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/realtime_events.h"
#include "features/bots/api/bot_device_sessions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane::chat {

using LocalDirectStream = bots::BotDeviceStream;

// What the strip shows; nothing when !shown.
class BotActivityStripView {
    Q_GADGET
    QML_VALUE_TYPE(botActivityStripView)
    Q_PROPERTY(bool shown MEMBER shown FINAL)
    Q_PROPERTY(QString glyph MEMBER glyph FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(bool failed MEMBER failed FINAL)
    Q_PROPERTY(QString stopLabel MEMBER stopLabel FINAL)
    Q_PROPERTY(QString previewName MEMBER previewName FINAL)
    Q_PROPERTY(QString preview MEMBER preview FINAL)

public:
    bool shown = false;
    QString glyph; // "error", "compress", "sparkle", "globe", "chip", "tune"
    QString text;
    bool failed = false;
    QString stopLabel; // "停止" / "关闭" while a stream is shown, else empty
    // The reply the shown on-device bot is writing, as it grows: the end of
    // the text so far (empty while it thinks, compacts or has failed).
    QString previewName;
    QString preview;
    bool operator==(const BotActivityStripView &) const = default;
};

// The end of a growing reply for its preview: the trimmed text, or its last
// `limit` characters after "…" (a surrogate pair is never cut).
QString streamingReplyTail(const QString &text, qsizetype limit = 240);

BotActivityStripView botActivityStripView(const QList<LocalDirectStream> &streams,
                                          const QList<RealtimeBotActivityEvent> &activities);

// One of the composer tray's buttons.
class ChatTrayItem {
    Q_GADGET
    QML_VALUE_TYPE(chatTrayItem)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString glyph MEMBER glyph FINAL)
    Q_PROPERTY(QString colour MEMBER colour FINAL)

public:
    QString id, label, glyph;
    QString colour; // a palette role: "accent", "violet", "warning", "success"
    bool operator==(const ChatTrayItem &) const = default;
};

// The tray's buttons in order; a hall has no "发任务".
QList<ChatTrayItem> composerTrayItems(bool isHall);

class ChatTrayCatalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The buttons as the tray's repeater takes them (each a chatTrayItem).
    Q_INVOKABLE QVariantList items(bool isHall) const;
};

// The strip of one conversation: its realtime bot activities and the
// on-device streams, as one view.
struct BotActivityStripState {
    BotActivityStripView view;
    friend bool operator==(const BotActivityStripState &, const BotActivityStripState &) = default;
};

class BotActivityStripController : public ORVANE_NOTIFIER(orvane::chat::BotActivityStripState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BotActivityStripHandle")
    Q_PROPERTY(orvane::chat::BotActivityStripView view READ view NOTIFY viewChanged FINAL)

public:
    BotActivityStripController();
    BotActivityStripState build(Ref &ref, QString conversationId) override;
    BotActivityStripView view() const { return state().view; }

    // The stop control: ends every on-device reply of the conversation.
    Q_INVOKABLE void stop();

signals:
    void viewChanged();

private:
    void onStreams(const QString &conversationId);
    void publish();

    QString m_conversationId;
    std::shared_ptr<bots::BotDeviceSessions> m_device;
    QList<LocalDirectStream> m_streams;
    QList<RealtimeBotActivityEvent> m_activities;
};

inline const NotifierFamily<BotActivityStripController, QString> botActivityStripProvider{"botActivityStrip",
                                                                                          AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BotActivityStripHandle, orvane::chat::BotActivityStripController, botActivityStripProvider)

} // namespace orvane::chat

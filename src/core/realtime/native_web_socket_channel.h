#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace orvane {

class StreamSubscription;

// A failure of the native websocket, with one message.
struct ChannelError {
    QString message;
};

// The client's websocket. The socket lives on the native side behind the
// method channel "orvane/native_ws" (connect, send, close) and reports on the
// event channel "orvane/native_ws/events" (open, message, closed, error).
//
// Every channel carries a connection id of its own, sent with connect, send
// and close and echoed in each native event; events of another connection
// (a socket that was replaced, whose end arrives late) are dropped, so they
// can neither fail nor finish this channel.
//
// A channel connects from its creation, is open after "open" and finished
// after "closed" or a local close; it never reopens. Its incoming stream has
// one listener; what arrives before the listener subscribes is queued and
// delivered in order.
class NativeWebSocketChannel : public std::enable_shared_from_this<NativeWebSocketChannel> {
    struct Private {};

public:
    static constexpr const char *methodChannel = "orvane/native_ws";
    static constexpr const char *eventChannel = "orvane/native_ws/events";

    // Creates a channel, subscribes it to the event channel and sends the
    // connect request (with bypassProxy while DesktopNetworkPrefs says so),
    // without waiting; nothing of the native side reaches it before the
    // caller holds it.
    static std::shared_ptr<NativeWebSocketChannel> connect(const QUrl &url);

    NativeWebSocketChannel(Private, QUrl url);
    ~NativeWebSocketChannel();
    NativeWebSocketChannel(const NativeWebSocketChannel &) = delete;
    NativeWebSocketChannel &operator=(const NativeWebSocketChannel &) = delete;

    const QUrl &url() const { return m_url; }
    quint64 connectionId() const { return m_connectionId; }

    // ---- ready ----
    enum class ReadyState { pending, open, failed };
    ReadyState readyState() const { return m_readyState; }
    const std::optional<ChannelError> &readyError() const { return m_readyError; }
    // Runs once when the socket opens (no error) or ready fails (the error);
    // at once when that has happened already. A later call replaces an earlier one.
    void whenReady(std::function<void(const std::optional<ChannelError> &)> fn);

    // ---- incoming stream ----
    using OnText = std::function<void(const QString &)>;
    using OnError = std::function<void(const ChannelError &)>;
    using OnDone = std::function<void()>;
    // The one listener. Errors do not end the stream; onDone runs once when the
    // channel finishes. Queued items follow in a later turn of the event loop.
    void listen(OnText onText, OnError onError, OnDone onDone);
    // Stops delivery; what arrives afterwards is dropped.
    void cancelListen();

    // ---- sink ----
    // Sends one text frame; not waited for. A failed send is reported as an
    // uncaught asynchronous error, not to the caller.
    void send(const QString &text);
    // Bytes are decoded as UTF-8 first; malformed input throws ChannelError at once.
    void send(const QByteArray &utf8);
    // Local close: unless finished, clears the close code and reason, finishes
    // and asks the native side to close (failures ignored). The task ends when
    // the native side has answered. Closing again does nothing.
    QCoro::Task<> close();

    std::optional<int> closeCode() const { return m_closeCode; }
    std::optional<QString> closeReason() const { return m_closeReason; }
    bool isFinished() const { return m_finished; }

    // The connect request failed (no native handler, host error).
    void connectFailed(const ChannelError &error);

private:
    struct Done {};
    using Item = std::variant<QString, ChannelError, Done>;

    void start();
    void handleEvent(const QVariant &event);
    void handleError(const ChannelError &error);
    void completeReady(std::optional<ChannelError> error);
    void finish();
    void deliver(Item item);
    void dispatch(Item item);
    void drain();
    void releaseSubscription();

    QUrl m_url;
    quint64 m_connectionId;
    ReadyState m_readyState = ReadyState::pending;
    std::optional<ChannelError> m_readyError;
    std::function<void(const std::optional<ChannelError> &)> m_onReady;

    OnText m_onText;
    OnError m_onError;
    OnDone m_onDone;
    bool m_listening = false;
    bool m_listenerCancelled = false;
    bool m_streamEnded = false; // Done was queued or delivered
    bool m_drainScheduled = false;
    std::deque<Item> m_queue;

    std::optional<int> m_closeCode;
    std::optional<QString> m_closeReason;
    bool m_finished = false;
    std::unique_ptr<StreamSubscription> m_subscription;
    QObject m_context; // receiver of queued deliveries; dies with the channel
};

} // namespace orvane

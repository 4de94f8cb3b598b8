#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace orvane {

// A host-side failure of a channel call: the native side ran and reported an
// error code (and maybe a message and details).
class PlatformException : public std::runtime_error {
public:
    PlatformException(QString code, std::optional<QString> message = {}, QVariant details = {});
    QString code;
    std::optional<QString> message;
    QVariant details;
};

// No native handler serves the channel (or the method): the feature is not
// available on this device. Kept apart from PlatformException on purpose.
class MissingPluginException : public std::runtime_error {
public:
    MissingPluginException(QString channel, QString method);
    QString channel;
    QString method;
};

// Handlers answer a method name and an argument map asynchronously. A handler
// that does not know a method throws MissingPluginException (see notImplemented).
using MethodHandler = std::function<QCoro::Task<QVariant>(QString method, QVariantMap args)>;

// What an event-stream handler pushes to its listener.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void success(const QVariant &event) = 0;
    virtual void error(const QString &code, const std::optional<QString> &message = {},
                       const QVariant &details = {}) = 0;
    virtual void endOfStream() = 0;
};

struct StreamHandler {
    // Called when the first listener subscribes; the sink stays valid until onCancel returns.
    std::function<void(const QVariant &arguments, EventSink *sink)> onListen;
    std::function<void(const QVariant &arguments)> onCancel;
};

struct StreamCallbacks {
    std::function<void(const QVariant &)> onEvent;
    std::function<void(const QString &code, const std::optional<QString> &message, const QVariant &details)> onError;
    std::function<void()> onDone;
};

class StreamSubscription;

// The registry of named channels ("orvane/<service>") served in-process by
// C++ handlers. One process-wide instance; tests may install their own.
class ChannelRegistry {
public:
    ChannelRegistry();
    ~ChannelRegistry();
    ChannelRegistry(const ChannelRegistry &) = delete;
    ChannelRegistry &operator=(const ChannelRegistry &) = delete;

    static ChannelRegistry &instance();
    // Replaces the process-wide registry (tests); nullptr restores the default one.
    static void setInstance(ChannelRegistry *registry);

    void setMethodHandler(const QString &channel, MethodHandler handler);
    void removeMethodHandler(const QString &channel);
    bool hasMethodHandler(const QString &channel) const;

    void setStreamHandler(const QString &channel, StreamHandler handler);
    void removeStreamHandler(const QString &channel);

    // Calls a method. Fails with MissingPluginException when no handler is
    // registered, and with PlatformException when the host reports an error.
    QCoro::Task<QVariant> invokeMethod(QString channel, QString method, QVariantMap args = {});

    // Subscribes to an event channel. Without a stream handler the onError
    // callback is not called: subscription fails with MissingPluginException.
    std::unique_ptr<StreamSubscription> listen(const QString &channel, const QVariant &arguments,
                                               StreamCallbacks callbacks);

private:
    friend class StreamSubscription;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Cancels the stream when destroyed.
class StreamSubscription {
public:
    ~StreamSubscription();
    void cancel();

private:
    friend class ChannelRegistry;
    StreamSubscription() = default;
    std::function<void()> m_cancel;
};

// For handlers: the standard "no such method" answer.
[[noreturn]] void notImplemented(const QString &channel, const QString &method);

} // namespace orvane

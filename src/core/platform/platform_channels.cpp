/*
 * Routes named calls and event subscriptions to handlers kept in two tables keyed by channel name.
 * A method call copies its handler and awaits the task it returns; a subscription wraps the
 * listener's callbacks in a sink, passes the handler a raw pointer to it and returns an object
 * that cancels on destruction. The cancel closure owns the sink, so a handler must drop its
 * pointer once cancelled.
 */
#include "core/platform/platform_channels.h"

#include <QPointer>

namespace orvane {

// The base class is initialised before the members, so the text is composed while c and m are
// still intact. Code "denied" with message "no access" reads "denied: no access"; without a
// message it is the code alone.
PlatformException::PlatformException(QString c, std::optional<QString> m, QVariant d)
    : std::runtime_error((c + (m ? QStringLiteral(": ") + *m : QString())).toStdString()), code(std::move(c)),
      message(std::move(m)), details(std::move(d))
{}

MissingPluginException::MissingPluginException(QString c, QString m)
    : std::runtime_error(QStringLiteral("No implementation found for method %1 on channel %2").arg(m, c).toStdString()),
      channel(std::move(c)), method(std::move(m))
{}

void notImplemented(const QString &channel, const QString &method)
{
    throw MissingPluginException(channel, method);
}

namespace {

class CallbackSink final : public EventSink {
public:
    explicit CallbackSink(StreamCallbacks cb) : m_cb(std::move(cb)) {}
    void success(const QVariant &event) override
    {
        if (!m_done && m_cb.onEvent)
            m_cb.onEvent(event);
    }
    void error(const QString &code, const std::optional<QString> &message, const QVariant &details) override
    {
        if (!m_done && m_cb.onError)
            m_cb.onError(code, message, details);
    }
    void endOfStream() override
    {
        if (m_done)
            return;
        // Set before the callback, so that an onDone which ends the stream again finds it
        // finished. detach() sets the same flag but reports nothing to the listener.
        m_done = true;
        if (m_cb.onDone)
            m_cb.onDone();
    }
    void detach() { m_done = true; }

private:
    StreamCallbacks m_cb;
    bool m_done = false;
};

ChannelRegistry *g_registry = nullptr;

} // namespace

struct ChannelRegistry::Impl {
    QHash<QString, MethodHandler> methods;
    QHash<QString, StreamHandler> streams;
    // Alive flag so that subscriptions outliving the registry do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

ChannelRegistry::ChannelRegistry() : d(std::make_unique<Impl>()) {}
ChannelRegistry::~ChannelRegistry()
{
    *d->alive = false;
}

ChannelRegistry &ChannelRegistry::instance()
{
    static ChannelRegistry defaultRegistry;
    return g_registry ? *g_registry : defaultRegistry;
}

void ChannelRegistry::setInstance(ChannelRegistry *registry)
{
    // Only the pointer is kept: the caller owns the registry and must restore nullptr before
    // destroying it.
    g_registry = registry;
}

void ChannelRegistry::setMethodHandler(const QString &channel, MethodHandler handler)
{
    d->methods.insert(channel, std::move(handler));
}
void ChannelRegistry::removeMethodHandler(const QString &channel)
{
    d->methods.remove(channel);
}
bool ChannelRegistry::hasMethodHandler(const QString &channel) const
{
    return d->methods.contains(channel);
}

void ChannelRegistry::setStreamHandler(const QString &channel, StreamHandler handler)
{
    d->streams.insert(channel, std::move(handler));
}
void ChannelRegistry::removeStreamHandler(const QString &channel)
{
    d->streams.remove(channel);
}

QCoro::Task<QVariant> ChannelRegistry::invokeMethod(QString channel, QString method, QVariantMap args)
{
    auto it = d->methods.constFind(channel);
    if (it == d->methods.constEnd())
        throw MissingPluginException(channel, method);
    // Copy the handler: it may be replaced while the call is in flight.
    MethodHandler handler = it.value();
    QVariant result = co_await handler(std::move(method), std::move(args));
    co_return result;
}

std::unique_ptr<StreamSubscription> ChannelRegistry::listen(const QString &channel, const QVariant &arguments,
                                                            StreamCallbacks callbacks)
{
    auto it = d->streams.constFind(channel);
    if (it == d->streams.constEnd())
        throw MissingPluginException(channel, QStringLiteral("listen"));
    auto sink = std::make_shared<CallbackSink>(std::move(callbacks));
    StreamHandler handler = it.value();
    std::unique_ptr<StreamSubscription> sub(new StreamSubscription);
    std::weak_ptr<bool> alive = d->alive;
    // Detaching comes first, so events pushed from within onCancel no longer reach the listener.
    // The closure keeps its own copy of the handler, which is therefore still told of the cancel
    // after removeStreamHandler.
    sub->m_cancel = [sink, handler, arguments, alive] {
        sink->detach();
        if (!alive.expired() && handler.onCancel)
            handler.onCancel(arguments);
    };
    // m_cancel is already set here: should onListen throw, unwinding destroys the subscription and
    // onCancel still runs.
    if (handler.onListen)
        handler.onListen(arguments, sink.get());
    return sub;
}

StreamSubscription::~StreamSubscription()
{
    cancel();
}

void StreamSubscription::cancel()
{
    if (m_cancel) {
        // Emptied before the call, so a second or nested cancel does nothing; the local copy keeps
        // the sink alive until onCancel has returned.
        auto fn = std::move(m_cancel);
        m_cancel = nullptr;
        fn();
    }
}

} // namespace orvane

/*
 * Turns the event maps of the native side into a ready state and one ordered stream of texts,
 * errors and a single end. connect() subscribes to the events and then sends the request;
 * handleEvent() sorts what comes back into completeReady(), deliver() and finish(). deliver()
 * either hands an item straight to the listener or queues it for drain(). Callbacks and pending
 * requests hold the channel weakly, so its owners alone decide how long it lives, and methods that
 * run user callbacks hold a strong pointer meanwhile.
 */
#include "core/realtime/native_web_socket_channel.h"

#include "core/platform/channel_values.h"

#include "core/config/app_config.h"
#include "core/diagnostics/uncaught.h"
#include "core/platform/platform_channels.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <atomic>
#include <cmath>

namespace orvane {

namespace {

// Starts at 1 and goes up by one for each channel of the process, so two channels do not share an
// id.
std::atomic<quint64> g_nextConnectionId{1};

QString exceptionText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Code "A" with message "b" gives "A: b"; without a message the code stands alone.
QString platformErrorText(const QString &code, const std::optional<QString> &message)
{
    return message ? code + QStringLiteral(": ") + *message : code;
}

// Calls a method of the native side; failures become the returned text.
QCoro::Task<std::optional<QString>> invokeNative(QString method, QVariantMap args)
{
    const QString channel = QString::fromLatin1(NativeWebSocketChannel::methodChannel);
    std::optional<QString> failure;
    try {
        // Both the call and the wait are inside the try, so a failure at either point ends up in
        // the returned text.
        QCoro::Task<QVariant> call = ChannelRegistry::instance().invokeMethod(channel, method, std::move(args));
        co_await call;
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    co_return failure;
}

// Waits for the connect request's answer; a failure goes to the error handler.
QCoro::Task<> finishConnect(std::weak_ptr<NativeWebSocketChannel> weak, QCoro::Task<std::optional<QString>> call)
{
    // The weak pointer is locked only after the wait, so an unanswered request does not keep the
    // channel alive.
    const std::optional<QString> failure = co_await call;
    if (!failure)
        co_return;
    if (auto self = weak.lock())
        self->connectFailed(ChannelError{*failure});
}

// Unlike invokeNative() this catches nothing: a failure leaves through the task to whoever spawned
// it.
QCoro::Task<> sendNative(QVariantMap args)
{
    const QString channel = QString::fromLatin1(NativeWebSocketChannel::methodChannel);
    const QString method = QStringLiteral("send");
    QCoro::Task<QVariant> call = ChannelRegistry::instance().invokeMethod(channel, method, std::move(args));
    co_await call;
}

// Only a real string counts. A number or a missing value gives nullopt instead of being converted,
// while an empty string is still text.
std::optional<QString> textOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

} // namespace

NativeWebSocketChannel::NativeWebSocketChannel(Private, QUrl url)
    : m_url(std::move(url)), m_connectionId(g_nextConnectionId.fetch_add(1))
{}

NativeWebSocketChannel::~NativeWebSocketChannel()
{
    // Not finish(): that calls shared_from_this(), which throws once the last owner has gone. A
    // channel destroyed unfinished therefore does not run onDone.
    releaseSubscription();
}

std::shared_ptr<NativeWebSocketChannel> NativeWebSocketChannel::connect(const QUrl &url)
{
    auto channel = std::make_shared<NativeWebSocketChannel>(Private{}, url);
    // Separate from the constructor because weak_from_this() is empty until a shared_ptr owns the
    // object.
    channel->start();
    return channel;
}

void NativeWebSocketChannel::start()
{
    std::weak_ptr<NativeWebSocketChannel> weak = weak_from_this();
    StreamCallbacks callbacks;
    callbacks.onEvent = [weak](const QVariant &event) {
        if (auto self = weak.lock())
            self->handleEvent(event);
    };
    callbacks.onError = [weak](const QString &code, const std::optional<QString> &message, const QVariant &) {
        if (auto self = weak.lock()) {
            // handleError() does not look at m_finished itself, so late errors are stopped here.
            if (!self->m_finished)
                self->handleError(ChannelError{platformErrorText(code, message)});
        }
    };
    // Subscribed before the connect request goes out, so that no event of the new socket can come
    // too early.
    try {
        // The argument tells this listener apart when it cancels.
        m_subscription = ChannelRegistry::instance().listen(QString::fromLatin1(eventChannel),
                                                            QVariant::fromValue(m_connectionId), callbacks);
    } catch (const std::exception &e) {
        handleError(ChannelError{exceptionText(e)});
    }

    // Sent percent-encoded, because the host parses the address in strict mode.
    QVariantMap args{{QStringLiteral("url"), m_url.toString(QUrl::FullyEncoded)},
                     {QStringLiteral("connectionId"), m_connectionId}};
    if (DesktopNetworkPrefs::bypassProxy().value())
        args.insert(QStringLiteral("bypassProxy"), true);

    QCoro::Task<std::optional<QString>> call = invokeNative(QStringLiteral("connect"), std::move(args));
    spawnDetached(finishConnect(weak, std::move(call)));
}

void NativeWebSocketChannel::connectFailed(const ChannelError &error)
{
    // The answer may come after a local close, which has already settled the ready state.
    if (!m_finished)
        handleError(error);
}

void NativeWebSocketChannel::handleEvent(const QVariant &event)
{
    if (m_finished || event.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = event.toMap();
    // Events of another connection (a replaced socket) are not ours.
    const auto id = map.constFind(QStringLiteral("connectionId"));
    // With id 5, an event of connection 4 is dropped; an event that carries no id is accepted.
    if (id != map.constEnd() && id->toULongLong() != m_connectionId)
        return;
    auto keep = shared_from_this(); // a callback may drop the last owner
    const QString type = map.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("open")) {
        if (m_readyState == ReadyState::pending)
            completeReady(std::nullopt);
    } else if (type == QLatin1String("message")) {
        if (auto text = textOf(map.value(QStringLiteral("text"))))
            deliver(*text);
    } else if (type == QLatin1String("closed")) {
        // Code and reason are stored before finish(), so that onDone can already read them.
        const auto code = variantInteger(map.value(QStringLiteral("code")));
        m_closeCode = code ? std::optional<int>(int(*code)) : std::nullopt;
        m_closeReason = textOf(map.value(QStringLiteral("reason")));
        finish();
    } else if (type == QLatin1String("error")) {
        const QString message =
            textOf(map.value(QStringLiteral("message"))).value_or(QStringLiteral("原生 WebSocket 错误"));
        // While the connection is pending, whenReady() hears of the failure first and the listener
        // second. The error does not finish the channel; that takes a "closed" event or a local
        // close.
        if (m_readyState == ReadyState::pending)
            completeReady(ChannelError{message});
        handleError(ChannelError{message});
    }
}

void NativeWebSocketChannel::handleError(const ChannelError &error)
{
    auto keep = shared_from_this();
    if (m_readyState == ReadyState::pending)
        completeReady(error);
    if (!m_streamEnded)
        deliver(error);
}

void NativeWebSocketChannel::completeReady(std::optional<ChannelError> error)
{
    if (m_readyState != ReadyState::pending)
        return;
    // State and error are set and the callback is moved out before it runs, so a callback that
    // calls whenReady() again is answered at once and none runs twice.
    m_readyState = error ? ReadyState::failed : ReadyState::open;
    m_readyError = std::move(error);
    if (auto fn = std::exchange(m_onReady, {}))
        fn(m_readyError);
}

void NativeWebSocketChannel::whenReady(std::function<void(const std::optional<ChannelError> &)> fn)
{
    if (m_readyState != ReadyState::pending) {
        if (fn)
            fn(m_readyError);
        return;
    }
    m_onReady = std::move(fn);
}

void NativeWebSocketChannel::finish()
{
    if (m_finished)
        return;
    auto keep = shared_from_this();
    // Set before any callback runs, so a close() from inside one returns at once. A pending
    // whenReady() is then told of the failure before the stream gets its end.
    m_finished = true;
    if (m_readyState == ReadyState::pending)
        completeReady(ChannelError{QStringLiteral("WebSocket 已关闭")});
    if (!m_streamEnded)
        deliver(Done{});
    releaseSubscription();
}

void NativeWebSocketChannel::releaseSubscription()
{
    if (!m_subscription)
        return;
    // Cancelling ends the event sink whose callback may be running right now
    // (a "closed" event finishes the channel from inside it), so the
    // subscription ends in the next turn; until then this channel ignores events.
    std::shared_ptr<StreamSubscription> subscription(std::move(m_subscription));
    // The application receives the queued call, not m_context: the destructor also comes through
    // here, and Qt discards calls queued for a destroyed receiver. Without an application there is
    // no later turn, so the subscription is cancelled directly.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [subscription] { subscription->cancel(); }, Qt::QueuedConnection);
    else
        subscription->cancel();
}

void NativeWebSocketChannel::listen(OnText onText, OnError onError, OnDone onDone)
{
    m_onText = std::move(onText);
    m_onError = std::move(onError);
    m_onDone = std::move(onDone);
    m_listening = true;
    m_listenerCancelled = false;
    // One drain is enough. If the listener is replaced before it runs, the queued items go to the
    // new callbacks.
    if (!m_queue.empty() && !m_drainScheduled) {
        m_drainScheduled = true;
        std::weak_ptr<NativeWebSocketChannel> weak = weak_from_this();
        QMetaObject::invokeMethod(
            &m_context,
            [weak] {
                if (auto self = weak.lock())
                    self->drain();
            },
            Qt::QueuedConnection);
    }
}

void NativeWebSocketChannel::cancelListen()
{
    // m_drainScheduled is left alone: a drain already queued clears it and, finding no listener,
    // delivers nothing. A later listen() starts delivery again.
    m_listenerCancelled = true;
    m_listening = false;
    m_onText = nullptr;
    m_onError = nullptr;
    m_onDone = nullptr;
    m_queue.clear();
}

void NativeWebSocketChannel::deliver(Item item)
{
    // Recorded even when the listener has cancelled, so handleError() adds nothing after the end.
    if (std::holds_alternative<Done>(item))
        m_streamEnded = true;
    if (m_listenerCancelled)
        return;
    // Anything still waiting sends new items to the back of the queue. With "a" and "b" queued, a
    // "c" that arrives before the drain must not overtake them.
    if (!m_listening || m_drainScheduled || !m_queue.empty()) {
        m_queue.push_back(std::move(item));
        return;
    }
    dispatch(std::move(item));
}

void NativeWebSocketChannel::drain()
{
    auto keep = shared_from_this();
    m_drainScheduled = false;
    // m_listening is tested again for each item, because a callback may cancel the listener
    // halfway.
    while (m_listening && !m_queue.empty()) {
        // Taken out of the queue before it is dispatched: the callback may call cancelListen(),
        // which clears the queue.
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        dispatch(std::move(item));
    }
}

void NativeWebSocketChannel::dispatch(Item item)
{
    if (auto *text = std::get_if<QString>(&item)) {
        if (m_onText)
            m_onText(*text);
    } else if (auto *error = std::get_if<ChannelError>(&item)) {
        if (m_onError)
            m_onError(*error);
    } else {
        // The end stops the listening first and moves onDone out before calling it, so it cannot
        // run a second time. The other callbacks are released afterwards, along with whatever they
        // captured.
        m_listening = false;
        if (auto fn = std::exchange(m_onDone, {}))
            fn();
        m_onText = nullptr;
        m_onError = nullptr;
    }
}

void NativeWebSocketChannel::send(const QString &text)
{
    // The id lets the host refuse a text meant for a socket that has since been replaced.
    QVariantMap args{{QStringLiteral("text"), text}, {QStringLiteral("connectionId"), m_connectionId}};
    spawnDetached(sendNative(std::move(args)));
}

void NativeWebSocketChannel::send(const QByteArray &utf8)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call: the bytes E4 BD alone are refused, E4 BD A0 is one character.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        throw ChannelError{QStringLiteral("发送内容不是合法的 UTF-8")};
    send(text);
}

QCoro::Task<> NativeWebSocketChannel::close()
{
    if (m_finished)
        co_return;
    m_closeCode.reset();
    m_closeReason.reset();
    // The channel finishes before the native side is asked, so the listener gets its end without
    // waiting and the "closed" event that follows is ignored.
    finish();
    QVariantMap args{{QStringLiteral("connectionId"), m_connectionId}};
    // Nothing of this channel is touched after the answer: it may be gone by then.
    QCoro::Task<std::optional<QString>> call = invokeNative(QStringLiteral("close"), std::move(args));
    co_await call;
}

} // namespace orvane

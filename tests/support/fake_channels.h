#pragma once

#include "core/platform/platform_channels.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace orvane::test {

// Installs a fresh channel registry as the process-wide one for the life of
// the object, so a test sees only the handlers it registers.
class ScopedChannelRegistry {
public:
    ScopedChannelRegistry() { ChannelRegistry::setInstance(&registry); }
    ~ScopedChannelRegistry() { ChannelRegistry::setInstance(nullptr); }
    ChannelRegistry registry;
};

// A fake native side of one method channel: records every call and answers
// with a per-method function (or "no such method" when none is set).
class FakeMethodChannel {
public:
    struct Call {
        QString method;
        QVariantMap args;
    };
    using Answer = std::function<QVariant(const QVariantMap &args)>;

    FakeMethodChannel(ChannelRegistry &registry, QString channel) : m_channel(std::move(channel))
    {
        registry.setMethodHandler(
            m_channel, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }

    // The answer for a method; it may throw PlatformException to report a host error.
    void on(const QString &method, Answer answer) { m_answers.insert(method, std::move(answer)); }
    const QList<Call> &calls() const { return m_calls; }

private:
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        m_calls.append({method, args});
        auto it = m_answers.constFind(method);
        if (it == m_answers.constEnd())
            notImplemented(m_channel, method);
        co_return it.value()(args);
    }

    QString m_channel;
    QHash<QString, Answer> m_answers;
    QList<Call> m_calls;
};

} // namespace orvane::test

#include "shared/widgets/route/orvane_promise.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqml.h>

namespace orvane {

void OrvanePromise::resolve(const QVariant &value)
{
    settle(value, true);
}

void OrvanePromise::dismiss()
{
    settle(QVariant(), false);
}

OrvanePromise *OrvanePromise::dismissed(QObject *parent)
{
    auto *promise = new OrvanePromise(parent);
    promise->dismiss();
    promise->deleteLater();
    return promise;
}

void OrvanePromise::settle(const QVariant &value, bool decided)
{
    if (m_settled)
        return;
    m_settled = true;
    m_decided = decided;
    m_value = value;
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    emit settledWith(value, decided);
    for (QJSValue &fn : callbacks)
        call(fn);
}

void OrvanePromise::then(const QJSValue &fn)
{
    if (!fn.isCallable())
        return;
    if (!m_settled) {
        m_callbacks.push_back(fn);
        return;
    }
    QJSValue copy = fn;
    call(copy);
}

void OrvanePromise::call(QJSValue &fn)
{
    QJSEngine *engine = qjsEngine(this);
    const QJSValue arg = m_decided && engine ? engine->toScriptValue(m_value) : QJSValue(QJSValue::UndefinedValue);
    const QJSValue result = fn.call({arg});
    if (result.isError())
        qWarning("promise callback failed: %s", qPrintable(result.toString()));
}

} // namespace orvane

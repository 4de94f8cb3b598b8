/*
 * Settles a promise once, with or without a decision, and tells listeners.
 */
#include "shared/widgets/route/orvane_promise.h"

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
    // The first call wins: resolve(5) followed by dismiss() leaves it decided, with value 5.
    if (m_settled)
        return;
    // The state is stored before the signal, so handlers can already read it and cannot settle it
    // again.
    m_settled = true;
    m_decided = decided;
    m_value = value;
    emit settledWith(value, decided);
}

} // namespace orvane

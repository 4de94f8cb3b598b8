/*
 * Compares a controller's properties with the values remembered in m_last, then emits the notify
 * signals of those that differ. follow() runs publish() on every changed(); properties notified by
 * changed() itself are skipped, as emitting it here would start publish() again.
 */
#include "core/providers/concern_signals.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>

namespace orvane {

void ConcernSignals::follow(NotifierObject *controller)
{
    QObject::connect(controller, &NotifierObject::changed, controller, [this, controller] { publish(controller); });
}

void ConcernSignals::publish(QObject *controller)
{
    const QMetaObject *meta = controller->metaObject();
    QSet<int> signalsToEmit;
    QList<int> order;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal() || property.notifySignal().name() == "changed")
            continue;
        QVariant now = property.read(controller);
        const auto last = m_last.constFind(i);
        const bool differs = last == m_last.cend() || !(*last == now);
        m_last.insert(i, std::move(now));
        const int signal = property.notifySignalIndex();
        if (differs && !signalsToEmit.contains(signal)) {
            signalsToEmit.insert(signal);
            order.append(signal);
        }
    }
    // Emitted only after the loop, so a slot that sets off another publish() finds m_last
    // complete.
    for (int signal : order)
        meta->method(signal).invoke(controller, Qt::DirectConnection);
}

} // namespace orvane

/*
 * Publishes a controller's new state in a fixed order: provider watchers, then changed(), then the
 * signals of properties that differ.
 */
#include "core/providers/notifier.h"

#include <QPointer>

namespace orvane {

void NotifierObject::announce()
{
    if (!mounted())
        return;
    QPointer<NotifierObject> self(this);
    // Running watchers may delete this object, hence the guard before emitting.
    m_ref.m_scope->element->publishChange();
    if (self)
        emit changed();
}

void AsyncNotifierObject::announceFrom(const Face &before)
{
    if (!mounted())
        return;
    QPointer<AsyncNotifierObject> self(this);
    announce();
    // A watcher may have replaced and disposed this instance meanwhile.
    if (self)
        emitFaceChanges(before);
}

void AsyncNotifierObject::emitFaceChanges(const Face &before)
{
    QPointer<AsyncNotifierObject> self(this);
    if (loading() != before.loading)
        emit loadingChanged();
    // A slot run by the previous signal may delete this object, so self is tested before
    // hasValue() is called.
    if (self && hasValue() != before.hasValue)
        emit hasValueChanged();
    if (self && error() != before.error)
        emit errorChanged();
}

} // namespace orvane

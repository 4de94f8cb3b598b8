#include "core/providers/notifier.h"

#include <QPointer>

namespace orvane {

void NotifierObject::announce()
{
    if (!mounted())
        return;
    QPointer<NotifierObject> self(this);
    m_ref.m_scope->element->publishChange();
    if (self)
        emit changed();
}

} // namespace orvane

/*
 * Mirrors the implicit size of whichever item is set, so bindings follow it through a change of
 * item or its destruction.
 */
#include "shared/widgets/rules/item_implicit_size.h"

namespace orvane {

void ItemImplicitSize::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    // Otherwise the old item's size changes would still be signalled here.
    disconnect(m_width);
    disconnect(m_height);
    disconnect(m_gone);
    m_item = item;
    if (item) {
        m_width = connect(item, &QQuickItem::implicitWidthChanged, this, &ItemImplicitSize::implicitWidthChanged);
        m_height = connect(item, &QQuickItem::implicitHeightChanged, this, &ItemImplicitSize::implicitHeightChanged);
        // QPointer is already null when destroyed fires, so the getters then give 0.
        m_gone = connect(item, &QObject::destroyed, this, [this] {
            emit implicitWidthChanged();
            emit implicitHeightChanged();
        });
    }
    emit itemChanged();
    emit implicitWidthChanged();
    emit implicitHeightChanged();
}

} // namespace orvane

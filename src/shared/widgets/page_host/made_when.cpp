#include "shared/widgets/page_host/made_when.h"

#include "shared/widgets/page_host/bound_item.h"

namespace orvane {

// The slot itself shows nothing and holds no children: hidden, it costs
// nothing to the walks over the scene that every wheel notch, hover and
// frame make (its item is a sibling and shows as its own visibility says).
MadeWhen::MadeWhen(QQuickItem *parent) : QQuickItem(parent)
{
    setVisible(false);
}

MadeWhen::~MadeWhen()
{
    // The item lives in the slot's parent, which may outlive the slot.
    delete m_item.data();
}

void MadeWhen::setWhen(bool when)
{
    if (when == m_when)
        return;
    m_when = when;
    emit whenChanged();
    sync();
}

void MadeWhen::setDelegate(QQmlComponent *delegate)
{
    if (delegate == m_delegate)
        return;
    drop();
    m_delegate = delegate;
    emit delegateChanged();
    sync();
}

void MadeWhen::componentComplete()
{
    QQuickItem::componentComplete();
    sync();
}

void MadeWhen::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        place();
}

// An item made or dropped may turn `when` again (its Component.onCompleted
// writes to the row): the loop settles on the last value.
void MadeWhen::sync()
{
    if (m_syncing || !isComponentComplete())
        return;
    m_syncing = true;
    for (;;) {
        const bool wanted = m_when && m_delegate;
        if (wanted && !m_item)
            make();
        else if (!wanted && m_item)
            drop();
        else
            break;
        if (wanted && !m_item)
            break; // the item failed to build: said once, not retried until `when` turns again
    }
    m_syncing = false;
}

void MadeWhen::make()
{
    m_item = makeBoundItem(*m_delegate, *this, [this](QQuickItem &item) {
        m_item = &item;
        place();
    });
    if (m_item)
        emit itemChanged();
}

void MadeWhen::place()
{
    if (!m_item)
        return;
    QQuickItem *parent = parentItem();
    m_item->setParentItem(parent);
    if (parent)
        m_item->stackBefore(this);
}

// As a Repeater's: the item leaves the scene at once and is deleted after
// the turn, as what dropped it may be running inside it.
void MadeWhen::drop()
{
    if (!m_item)
        return;
    QQuickItem *item = m_item;
    m_item = nullptr;
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
    emit itemChanged();
}

} // namespace orvane

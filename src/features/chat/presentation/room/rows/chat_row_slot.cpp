/*
 * Keeps at most one view in step with the slot's two inputs. The setters and componentComplete()
 * all end in update(), which keeps the view in hand, clears it or builds another, and
 * followItemSize() then passes the view's size on as the slot's implicit size.
 */
#include "features/chat/presentation/room/rows/chat_row_slot.h"

#include <QQmlContext>
#include <QQmlInfo>

namespace orvane::chat {

ChatRowSlot::ChatRowSlot(QQuickItem *parent) : QQuickItem(parent) {}

ChatRowSlot::~ChatRowSlot()
{
    // The view is a child object and outlives this destructor's body, so its size signals must be
    // cut before the slot's own part is gone.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
}

void ChatRowSlot::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
    emit activeChanged();
}

void ChatRowSlot::setSourceComponent(QQmlComponent *component)
{
    if (m_component == component)
        return;
    m_component = component;
    update();
    emit sourceComponentChanged();
}

void ChatRowSlot::componentComplete()
{
    QQuickItem::componentComplete();
    update();
}

void ChatRowSlot::update()
{
    // Properties set during creation only store their values; componentComplete() then builds once
    // from the final pair.
    if (!isComponentComplete())
        return;
    const bool wanted = m_active && m_component;
    if (wanted && m_item && m_itemComponent == m_component)
        return;
    clear();
    if (!wanted)
        return;
    QQmlContext *context = m_component->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject *object = m_component->beginCreate(context);
    if (!object) {
        qmlWarning(this) << m_component->errors();
        return;
    }
    auto *view = qobject_cast<QQuickItem *>(object);
    if (!view) {
        m_component->completeCreate();
        delete object;
        qmlWarning(this) << "a row slot shows items only";
        return;
    }
    // Parents are set between beginCreate and completeCreate, so the view's bindings and
    // completion handlers already find the slot as parent.
    view->setParent(this);
    view->setParentItem(this);
    m_component->completeCreate();
    m_item = view;
    m_itemComponent = m_component;
    connect(view, &QQuickItem::widthChanged, this, &ChatRowSlot::followItemSize);
    connect(view, &QQuickItem::heightChanged, this, &ChatRowSlot::followItemSize);
    followItemSize();
    emit itemChanged();
}

void ChatRowSlot::clear()
{
    if (!m_item)
        return;
    QQuickItem *view = m_item;
    // The fields are emptied first, because hiding and unparenting emit signals whose handlers may
    // read the slot or call back into it.
    m_item = nullptr;
    m_itemComponent = nullptr;
    disconnect(view, nullptr, this, nullptr);
    view->setVisible(false);
    view->setParentItem(nullptr);
    view->deleteLater();
    setImplicitSize(0, 0);
    emit itemChanged();
}

void ChatRowSlot::followItemSize()
{
    if (m_item)
        setImplicitSize(m_item->width(), m_item->height());
}

} // namespace orvane::chat

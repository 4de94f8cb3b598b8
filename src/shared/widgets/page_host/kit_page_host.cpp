#include "shared/widgets/page_host/kit_page_host.h"

#include "shared/widgets/page_host/bound_item.h"

namespace orvane {

KitPageHost::KitPageHost(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
}

KitPageHost::~KitPageHost()
{
    // The body goes before the host stops being an item.
    delete m_item.data();
}

void KitPageHost::setReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    emit readyChanged();
    sync();
}

void KitPageHost::setBody(QQmlComponent *body)
{
    if (body == m_body)
        return;
    // Another body replaces the one made from the old component.
    drop();
    m_body = body;
    emit bodyChanged();
    sync();
}

void KitPageHost::setFollowsBody(bool follows)
{
    if (follows == m_followsBody)
        return;
    m_followsBody = follows;
    emit followsBodyChanged();
    if (m_item && !m_followsBody)
        m_item->setSize(size());
    takeImplicitSize();
}

void KitPageHost::componentComplete()
{
    QQuickItem::componentComplete();
    sync();
}

void KitPageHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_item && !m_followsBody && newGeometry.size() != oldGeometry.size())
        m_item->setSize(newGeometry.size());
}

// A body made or dropped may turn `ready` again (its Component.onCompleted
// writes to the page): the loop settles on the last value.
void KitPageHost::sync()
{
    if (m_syncing || !isComponentComplete())
        return;
    m_syncing = true;
    for (;;) {
        const bool wanted = m_ready && m_body;
        if (wanted && !m_item)
            build();
        else if (!wanted && m_item)
            drop();
        else
            break;
        if (wanted && !m_item)
            break; // the body failed to build: said once, not retried until `ready` turns again
    }
    m_syncing = false;
}

void KitPageHost::build()
{
    QQuickItem *item = makeBoundItem(*m_body, *this, [this](QQuickItem &made) {
        made.setParent(this);
        made.setParentItem(this);
        if (!m_followsBody)
            made.setSize(size());
    });
    if (!item)
        return;
    m_item = item;
    m_implicitWidth = connect(item, &QQuickItem::implicitWidthChanged, this, &KitPageHost::takeImplicitSize);
    m_implicitHeight = connect(item, &QQuickItem::implicitHeightChanged, this, &KitPageHost::takeImplicitSize);
    m_width = connect(item, &QQuickItem::widthChanged, this, &KitPageHost::takeImplicitSize);
    m_height = connect(item, &QQuickItem::heightChanged, this, &KitPageHost::takeImplicitSize);
    takeImplicitSize();
    emit itemChanged();
}

void KitPageHost::takeImplicitSize()
{
    if (m_item && m_followsBody)
        setImplicitSize(m_item->width(), m_item->height());
    else if (m_item)
        setImplicitSize(m_item->implicitWidth(), m_item->implicitHeight());
    else
        setImplicitSize(0, 0);
}

// Like a Loader's: the body leaves the scene at once and is deleted after
// the turn, as what dropped it may be running inside it.
void KitPageHost::drop()
{
    if (!m_item)
        return;
    QQuickItem *item = m_item;
    m_item = nullptr;
    disconnect(m_implicitWidth);
    disconnect(m_implicitHeight);
    disconnect(m_width);
    disconnect(m_height);
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
    takeImplicitSize();
    emit itemChanged();
}

} // namespace orvane

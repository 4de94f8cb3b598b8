/*
 * Keeps an invisible node, as large as the item, in the scene graph and marks it dirty as the
 * watched view scrolls. setView() connects contentYChanged() to update(), which makes Qt Quick
 * call updatePaintNode() before the next frame.
 */
#include "shared/widgets/lists/scroll_repaint_region.h"

#include "shared/design/scene_graph_backend.h"

#include <QSGRenderNode>

namespace orvane {
namespace {

// A node the software renderer takes as painting its rectangle, which paints
// nothing.
class RegionNode : public QSGRenderNode {
public:
    void render(const RenderState *) override {}
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return m_rect; }

    QRectF m_rect;
};

} // namespace

ScrollRepaintRegion::ScrollRepaintRegion(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode().
    setFlag(ItemHasContents, true);
}

void ScrollRepaintRegion::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    disconnect(m_moved);
    m_view = view;
    // A Flickable's contentY: each step of a scroll dirties the view.
    if (view && view->metaObject()->indexOfSignal("contentYChanged()") >= 0)
        m_moved = connect(view, SIGNAL(contentYChanged()), this, SLOT(update()));
    emit viewChanged();
}

QSGNode *ScrollRepaintRegion::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!drawsWithSoftwareRenderer(window()) || width() <= 0 || height() <= 0) {
        // A node left from an earlier frame is freed here, and null tells Qt Quick that the item
        // has none.
        delete old;
        return nullptr;
    }
    auto *node = static_cast<RegionNode *>(old);
    if (!node)
        node = new RegionNode;
    node->m_rect = QRectF(0, 0, width(), height());
    // Marked even when the rectangle is unchanged, since the scroll itself is the change.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace orvane

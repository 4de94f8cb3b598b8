/*
 * Draws a plain background and an ocean child beneath an item's other children, and tells items
 * whether a backdrop stands above them. Changes of mode, palette or ancestry arrive as callbacks
 * that run a refresh(), which works the state out afresh, stores it and signals only a difference.
 * Both item classes pass their ocean pointer through placeOcean and keep what it returns. The
 * callbacks capture this, so they have to be unhooked before the object goes.
 */
#include "shared/widgets/backdrop/orvane_backdrop.h"

#include "shared/design/ascii_ocean/ascii_ocean.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

namespace orvane {
namespace {

// Puts the ocean at the bottom of owner's children, filling it.
AsciiOcean *placeOcean(QQuickItem *owner, AsciiOcean *ocean, bool want, bool dark)
{
    if (!want) {
        delete ocean;
        return nullptr;
    }
    if (!ocean) {
        ocean = new AsciiOcean(owner);
        // A new child is appended last and would be drawn over its siblings, so it is stacked
        // before the first of them. Children added later land above it.
        const auto children = owner->childItems();
        if (!children.isEmpty() && children.first() != ocean)
            ocean->stackBefore(children.first());
    }
    ocean->setPosition(QPointF(0, 0));
    ocean->setDark(dark);
    ocean->setSize(owner->size());
    return ocean;
}

} // namespace

AncestorWatcher::AncestorWatcher(QQuickItem *item, std::function<void()> onChange)
    : m_item(item), m_onChange(std::move(onChange))
{
    rewire();
}

AncestorWatcher::~AncestorWatcher()
{
    // The connections hang on the ancestors, which can outlive the watcher, while their lambdas
    // hold this.
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
}

// Connects to the item and every ancestor up to the root. A move changes which items form that
// chain, so the old set is dropped first; a null item gets no connections.
void AncestorWatcher::rewire()
{
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    for (QQuickItem *p = m_item; p; p = p->parentItem()) {
        m_connections.append(QObject::connect(p, &QQuickItem::parentChanged, p, [this] {
            rewire();
            m_onChange();
        }));
    }
}

OrvaneBackdropAttached::OrvaneBackdropAttached(QObject *attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem *>(attachee))
{
    if (m_item)
        m_watcher = std::make_unique<AncestorWatcher>(m_item, [this] { refresh(); });
    m_provided = OrvaneBackdrop::isProvided(m_item);
}

void OrvaneBackdropAttached::refresh()
{
    const bool provided = OrvaneBackdrop::isProvided(m_item);
    if (provided == m_provided)
        return;
    m_provided = provided;
    emit isProvidedChanged();
}

OrvaneBackdrop::OrvaneBackdrop(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    m_modeToken = ambientBackdropMode().subscribe([this](const AmbientBackdropMode &) { refresh(); });
    m_palette = std::make_unique<ThemePalette>([this] { refresh(); });
    m_watcher = std::make_unique<AncestorWatcher>(this, [this] { refresh(); });
    refresh();
}

OrvaneBackdrop::~OrvaneBackdrop()
{
    ambientBackdropMode().unsubscribe(m_modeToken);
}

bool OrvaneBackdrop::isProvided(const QQuickItem *item)
{
    // Starts at the parent, so a backdrop never counts itself. One that paints nothing still
    // counts, because the topmost backdrop of a chain has none above it and therefore paints.
    for (const QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (qobject_cast<const OrvaneBackdrop *>(p))
            return true;
    }
    return false;
}

OrvaneBackdropAttached *OrvaneBackdrop::qmlAttachedProperties(QObject *object)
{
    return new OrvaneBackdropAttached(object);
}

void OrvaneBackdrop::setOcean(bool ocean)
{
    if (ocean == m_ocean)
        return;
    m_ocean = ocean;
    // Refreshing first lets handlers of oceanChanged read the painting and oceanShown that go with
    // the new value.
    refresh();
    emit oceanChanged();
}

void OrvaneBackdrop::refresh()
{
    const AppV2Palette &palette = ThemePalette::current();
    // Below another backdrop, a plain one adds nothing: the one above painted.
    const bool painting = m_ocean || !isProvided(this);
    const bool wantOcean = painting && m_ocean && ambientBackdropMode().value() == AmbientBackdropMode::all;
    // Has to be read before placeOcean replaces the pointer that isOceanShown() tests.
    const bool wasShown = isOceanShown();
    const bool changed = painting != m_painting || palette.background != m_background || palette.isDark() != m_dark ||
                         wantOcean != wasShown;
    m_painting = painting;
    m_background = palette.background;
    m_dark = palette.isDark();
    m_oceanItem = placeOcean(this, m_oceanItem, wantOcean, m_dark);
    if (changed) {
        update();
        emit stateChanged();
    }
}

QSGNode *OrvaneBackdrop::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The item owns the node it is handed, so an unwanted one is deleted before null is returned.
    // The cast below holds because this function creates nothing but rectangle nodes.
    if (!m_painting || width() <= 0 || height() <= 0 || !window()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGRectangleNode *>(old);
    if (!node)
        node = window()->createRectangleNode();
    node->setRect(boundingRect());
    node->setColor(m_background);
    return node;
}

void OrvaneBackdrop::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The ocean is not anchored to its owner, so it is given the new size by hand.
    if (m_oceanItem)
        m_oceanItem->setSize(newGeometry.size());
    update();
}

void OrvaneBackdrop::componentComplete()
{
    QQuickItem::componentComplete();
    refresh();
}

AmbientOceanLayer::AmbientOceanLayer(QQuickItem *parent) : QQuickItem(parent)
{
    m_modeToken = ambientBackdropMode().subscribe([this](const AmbientBackdropMode &) { refresh(); });
    m_palette = std::make_unique<ThemePalette>([this] { refresh(); });
    refresh();
}

AmbientOceanLayer::~AmbientOceanLayer()
{
    ambientBackdropMode().unsubscribe(m_modeToken);
}

// Any mode but off shows the ocean here. A palette change alone reaches the ocean through
// placeOcean without a stateChanged, since the shown state stays the same.
void AmbientOceanLayer::refresh()
{
    const bool want = ambientBackdropMode().value() != AmbientBackdropMode::off;
    const bool was = isOceanShown();
    m_oceanItem = placeOcean(this, m_oceanItem, want, ThemePalette::current().isDark());
    if (want != was)
        emit stateChanged();
}

void AmbientOceanLayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_oceanItem)
        m_oceanItem->setSize(newGeometry.size());
}

} // namespace orvane

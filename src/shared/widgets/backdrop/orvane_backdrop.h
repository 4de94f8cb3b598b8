#pragma once

#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/ornaments/theme_palette.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace orvane::ocean {
class AsciiOcean;
}

namespace orvane {

using ocean::AsciiOcean;
class OrvaneBackdrop;

// Calls back whenever an item or any of its ancestors gets a new parent, so
// that whatever depends on the chain above the item can be worked out again.
class AncestorWatcher {
public:
    AncestorWatcher(QQuickItem *item, std::function<void()> onChange);
    ~AncestorWatcher();
    AncestorWatcher(const AncestorWatcher &) = delete;
    AncestorWatcher &operator=(const AncestorWatcher &) = delete;

private:
    void rewire();

    QPointer<QQuickItem> m_item;
    std::function<void()> m_onChange;
    QList<QMetaObject::Connection> m_connections;
};

// OrvaneBackdrop.isProvided, attached to any item: whether a backdrop is
// already painted above it. Worked out when the item is placed in the tree
// and again whenever it or an ancestor is moved.
class OrvaneBackdropAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isProvided READ isProvided NOTIFY isProvidedChanged)

public:
    explicit OrvaneBackdropAttached(QObject *attachee);
    bool isProvided() const { return m_provided; }

signals:
    void isProvidedChanged();

private:
    void refresh();
    QPointer<QQuickItem> m_item;
    std::unique_ptr<AncestorWatcher> m_watcher;
    bool m_provided = false;
};

// The backdrop every screen stands on: the palette's background and, for the
// root of a pushed page (`ocean`) while the ambient mode is `all`, the ASCII
// ocean behind the content. A backdrop with `ocean` false below another one
// paints nothing, so no page paints its background twice. The content goes
// inside as children and is never rebuilt by a change of mode.
class OrvaneBackdrop : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(OrvaneBackdropAttached)
    Q_PROPERTY(bool ocean READ ocean WRITE setOcean NOTIFY oceanChanged)
    Q_PROPERTY(bool painting READ isPainting NOTIFY stateChanged)
    Q_PROPERTY(bool oceanShown READ isOceanShown NOTIFY stateChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY stateChanged)

public:
    explicit OrvaneBackdrop(QQuickItem *parent = nullptr);
    ~OrvaneBackdrop() override;

    // True when some ancestor of item is a backdrop.
    static bool isProvided(const QQuickItem *item);
    static OrvaneBackdropAttached *qmlAttachedProperties(QObject *object);

    bool ocean() const { return m_ocean; }
    void setOcean(bool ocean);
    bool isPainting() const { return m_painting; }
    bool isOceanShown() const { return m_oceanItem != nullptr; }
    QColor backgroundColor() const { return m_background; }
    AsciiOcean *oceanItem() const { return m_oceanItem; }

signals:
    void oceanChanged();
    void stateChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void refresh();

    bool m_ocean = false;
    bool m_painting = true;
    bool m_dark = false;
    QColor m_background;
    AsciiOcean *m_oceanItem = nullptr;
    int m_modeToken = 0;
    std::unique_ptr<ThemePalette> m_palette;
    std::unique_ptr<AncestorWatcher> m_watcher;
};

// The ocean behind the home shell's tabs: shown for the modes `home` and
// `all`, below the children, filling the layer.
class AmbientOceanLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool oceanShown READ isOceanShown NOTIFY stateChanged)

public:
    explicit AmbientOceanLayer(QQuickItem *parent = nullptr);
    ~AmbientOceanLayer() override;

    bool isOceanShown() const { return m_oceanItem != nullptr; }
    AsciiOcean *oceanItem() const { return m_oceanItem; }

signals:
    void stateChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void refresh();

    AsciiOcean *m_oceanItem = nullptr;
    int m_modeToken = 0;
    std::unique_ptr<ThemePalette> m_palette;
};

} // namespace orvane

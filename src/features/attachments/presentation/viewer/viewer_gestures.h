#pragma once

#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// The full-screen image viewer's state: which image is shown, each page's
// zoom and pan, the top bar, and the swipe-down that closes the viewer. The
// page feeds it raw pointer events and the pinch's scale; every threshold
// lives here.
// A viewer page's zoom and pan as QML reads it.
class ViewerTransform {
    Q_GADGET
    QML_VALUE_TYPE(viewerTransform)
    Q_PROPERTY(qreal scale MEMBER scale FINAL)
    Q_PROPERTY(qreal x MEMBER x FINAL)
    Q_PROPERTY(qreal y MEMBER y FINAL)

public:
    qreal scale = 1;
    qreal x = 0;
    qreal y = 0;
    bool operator==(const ViewerTransform &) const = default;
};

class AttachmentViewerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY imagesChanged FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList images READ images WRITE setImages NOTIFY imagesChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY imagesChanged FINAL)
    Q_PROPERTY(int index READ index NOTIFY currentChanged FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentValue current READ current NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString fileName READ fileName NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY currentChanged FINAL)
    Q_PROPERTY(bool barsVisible READ barsVisible NOTIFY barsChanged FINAL)
    Q_PROPERTY(qreal dragOffset READ dragOffset NOTIFY dragChanged FINAL)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged FINAL)
    Q_PROPERTY(qreal backdropOpacity READ backdropOpacity NOTIFY dragChanged FINAL)
    Q_PROPERTY(qreal currentScale READ currentScale NOTIFY zoomChanged FINAL)
    Q_PROPERTY(bool panEnabled READ panEnabled NOTIFY zoomChanged FINAL)
    // The shown page's zoom and pan (the other pages are at rest).
    Q_PROPERTY(orvane::ViewerTransform currentTransform READ currentTransform NOTIFY transformChanged FINAL)
    // How far a pinch may shrink and enlarge a page (0.5 and 6 unless set).
    Q_PROPERTY(qreal minScale READ minScale WRITE setMinScale NOTIFY limitsChanged FINAL)
    Q_PROPERTY(qreal maxScale READ maxScale WRITE setMaxScale NOTIFY limitsChanged FINAL)

public:
    static constexpr qreal kMaxDrag = 460;
    static constexpr qreal kCloseDrag = 110;
    static constexpr qreal kDragStart = 12;
    static constexpr qreal kPanScale = 1.02;
    static constexpr qreal kDismissScale = 0.72;
    static constexpr qreal kMinScale = 0.5;
    static constexpr qreal kMaxScale = 6;

    struct Transform {
        qreal scale = 1;
        qreal x = 0;
        qreal y = 0;
        bool isIdentity() const { return scale == 1 && x == 0 && y == 0; }
        bool operator==(const Transform &) const = default;
    };

    explicit AttachmentViewerState(QObject *parent = nullptr);

    QString scope() const { return m_scope; }
    void setScope(const QString &scope);
    attachments::AttachmentList images() const { return m_imageValues; }
    void setImages(const attachments::AttachmentList &images);
    // C++ callers: the images and the one shown first.
    void show(const QString &scope, const QList<AttachmentMeta> &images, int initialIndex);
    const QList<AttachmentMeta> &imageList() const { return m_images; }

    int count() const { return int(m_images.size()); }
    int index() const { return m_index; }
    attachments::AttachmentValue current() const;
    QString fileName() const;
    QString infoLine() const;
    bool barsVisible() const { return m_barsVisible; }
    qreal dragOffset() const { return m_dragOffset; }
    bool dragging() const { return m_dragging; }
    qreal backdropOpacity() const { return 1 - 0.72 * std::min(m_dragOffset / kMaxDrag, 1.0); }
    qreal currentScale() const { return scaleOf(m_index); }
    bool panEnabled() const { return currentScale() > kPanScale; }
    ViewerTransform currentTransform() const { return transformOf(m_index); }
    qreal minScale() const { return m_minScale; }
    void setMinScale(qreal scale);
    qreal maxScale() const { return m_maxScale; }
    void setMaxScale(qreal scale);

    Transform transformFor(int index) const { return m_transforms.value(index); }
    qreal scaleOf(int index) const;

    // The page's transformation.
    Q_INVOKABLE orvane::ViewerTransform transformOf(int index) const;
    Q_INVOKABLE void setInitialIndex(int index);
    // Another page became current: the page left behind is reset.
    Q_INVOKABLE void pageChanged(int index);
    // The pinch and pan of a page, as the zoom area reports it (scale held
    // within minScale..maxScale).
    Q_INVOKABLE void setTransform(int index, qreal scale, qreal x, qreal y);
    // A pinch under way: the page as it was when the pinch began, scaled by
    // `factor` about the fingers' centre (cx, cy), held within the limits.
    Q_INVOKABLE void pinch(int index, orvane::ViewerTransform start, qreal factor, qreal cx, qreal cy);
    // A scroll step: the page zoomed by `factor` about (x, y), never past
    // maxScale; back at the fitted size it is at rest again.
    Q_INVOKABLE void zoomAt(int index, qreal factor, qreal x, qreal y);
    Q_INVOKABLE void interactionStarted();
    // The end of a pinch: closes below 0.72, springs back below 0.999.
    Q_INVOKABLE void interactionEnded();
    Q_INVOKABLE void doubleTap(int index, qreal x, qreal y);
    Q_INVOKABLE void toggleBars();
    Q_INVOKABLE void pointerDown(qreal x, qreal y);
    Q_INVOKABLE void pointerMove(qreal x, qreal y);
    Q_INVOKABLE void pointerUp();
    Q_INVOKABLE void pointerCancel();
    Q_INVOKABLE void close() { Q_EMIT closeRequested(); }

Q_SIGNALS:
    // scope, images, count
    void imagesChanged();
    // index, current, fileName, infoLine
    void currentChanged();
    void barsChanged();
    // dragOffset, dragging, backdropOpacity: every frame of a swipe down
    void dragChanged();
    // currentScale, panEnabled
    void zoomChanged();
    // currentTransform: every step of a pinch or a pan
    void transformChanged();
    void limitsChanged();
    void closeRequested();
    // A page's transformation goes back to the identity over 240 ms (ease-out cubic).
    void springBack(int index);

private:
    struct Shown {
        QString scope;
        int count = 0, index = 0;
        bool barsVisible = true, dragging = false;
        qreal dragOffset = 0, scale = 1;
        Transform transform;
    };
    Shown shown() const;
    // Signals each concern whose values differ from `before`.
    void signalFrom(const Shown &before, bool imagesReplaced = false);
    void endDrag(bool mayClose);

    QString m_scope;
    QList<AttachmentMeta> m_images;
    attachments::AttachmentList m_imageValues;
    int m_index = 0;
    QHash<int, Transform> m_transforms;
    bool m_barsVisible = true;
    qreal m_dragOffset = 0;
    bool m_dragging = false;
    std::optional<QPointF> m_dragStart;
    int m_pointers = 0;
    qreal m_minScale = kMinScale;
    qreal m_maxScale = kMaxScale;
};

} // namespace orvane

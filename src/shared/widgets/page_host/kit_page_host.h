#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The one way a page builds its body: the page holds its controller's handle
// and a host, and the host makes the body once the controller is there.
//
//   pragma ComponentBehavior: Bound
//   Item {
//       id: page
//       FeedbackPageHandle { id: handle }
//       KitPageHost {
//           anchors.fill: parent
//           ready: !!handle.controller
//           FeedbackPageBody { controller: handle.controller }
//       }
//   }
//
// The body (the host's default property, an implicit Component) is made in
// the context it was written in, so a page file with `pragma
// ComponentBehavior: Bound` reaches its ids from the body's bindings and
// they compile ahead of time (Qt 6.4's Loader makes its item in a context of
// its own, where a bound component refuses to be made). The body exists
// while `ready` holds: it is made, parented to the host and sized to it
// once `ready` turns true, and goes when `ready` turns false or the host
// goes. While `ready` stays true the body stays, and its own bindings follow
// a controller that changes (another key). Like a Loader, the host is a focus
// scope (`focus: true` on it hands the body the focus) and takes the body's
// implicit size as its own, so a host without a height of its own (a widget's
// body in a column) is as tall as its body.
//
// A slot's host (`followsBody: true`: a row's leading or trailing view)
// sizes itself by its body's own size, as a Loader without a size of its own
// does, and never sizes the body: a view that sets its width and height
// keeps them.
class KitPageHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged FINAL)
    Q_PROPERTY(QQmlComponent *body READ body WRITE setBody NOTIFY bodyChanged FINAL)
    Q_PROPERTY(QQuickItem *item READ item NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool followsBody READ followsBody WRITE setFollowsBody NOTIFY followsBodyChanged FINAL)
    Q_CLASSINFO("DefaultProperty", "body")

public:
    explicit KitPageHost(QQuickItem *parent = nullptr);
    ~KitPageHost() override;

    bool ready() const { return m_ready; }
    void setReady(bool ready);
    QQmlComponent *body() const { return m_body; }
    void setBody(QQmlComponent *body);
    // The body while it exists, else null.
    QQuickItem *item() const { return m_item; }
    bool followsBody() const { return m_followsBody; }
    void setFollowsBody(bool follows);

signals:
    void readyChanged();
    void bodyChanged();
    void itemChanged();
    void followsBodyChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Makes or drops the body to match `ready`.
    void sync();
    void build();
    void drop();
    void takeImplicitSize();

    QPointer<QQmlComponent> m_body;
    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_implicitWidth;
    QMetaObject::Connection m_implicitHeight;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
    bool m_ready = false;
    bool m_syncing = false;
    bool m_followsBody = false;
};

} // namespace orvane

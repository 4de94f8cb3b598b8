#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// One deferred call for QML, typed: call() asks for triggered() once the
// event loop runs again; calls before then are one. A call made while
// triggered() runs asks for the next turn. Nothing fires once the object
// is gone.
//
//   LaterCall { id: keepLater; onTriggered: root.keepAtEnd() }
//   onHeightChanged: keepLater.call()
class LaterCall : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged FINAL)

public:
    using QObject::QObject;

    bool pending() const { return m_pending; }
    Q_INVOKABLE void call();

signals:
    void triggered();
    void pendingChanged();

private:
    bool m_pending = false;
};

} // namespace orvane::chat

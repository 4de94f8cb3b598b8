#pragma once

#include "shared/widgets/route/orvane_navigator.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The root of a layer the window loads once a session is up: what the window
// hands it (its root navigator) is typed here, so that the window sets it
// without naming the layer's own file (which would load it at start).
class AppSessionLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::OrvaneNavigator *navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged FINAL)

public:
    explicit AppSessionLayer(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    OrvaneNavigator *navigator() const { return m_navigator; }
    void setNavigator(OrvaneNavigator *navigator)
    {
        if (m_navigator == navigator)
            return;
        m_navigator = navigator;
        emit navigatorChanged();
    }

signals:
    void navigatorChanged();

private:
    QPointer<OrvaneNavigator> m_navigator;
};

} // namespace orvane

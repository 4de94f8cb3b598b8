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

// The root of the bot pages a session's banners open over the window,
// compiled (with the bots' settings) when first asked for: the banners'
// layer asks through these signals, typed here, so that it names neither the
// file nor the settings module.
class AppBotPages : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppBotPages(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

signals:
    // A bot's detail page over the navigator `from` lies in.
    void openRequested(QQuickItem *from, const QString &botId, const QString &orvaneId, const QString &orvaneName);
    // A bot's 编辑资料 dialog over `card`, a user card that follows it.
    void profileEditRequested(QQuickItem *card, const QString &botId, const QString &orvaneId);
};

} // namespace orvane

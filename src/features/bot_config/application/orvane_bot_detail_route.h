#pragma once

#include "core/actions/action_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::bots {
class BotRepository;
}

namespace orvane::botconfig {

// Opens a bot's detail page when all the opener has is the bot's id (the
// bot card, a notification): the bot is looked up in the space's list first
// (the cached one, refreshed in the background, else the service's), so a bot
// that is gone opens nothing and says so.
class OrvaneBotDetailRouteController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotDetailRouteHandle")
    Q_PROPERTY(orvane::ActionState *opening READ opening CONSTANT FINAL)

public:
    OrvaneBotDetailRouteController();
    ~OrvaneBotDetailRouteController() override;

    quint64 build(Ref &ref) override;

    ActionState *opening() { return &m_opening; }

    // Pushes `page` (an OrvaneBotDetailPage) on the navigator `from` lies in,
    // under "orvane-bot-detail". The promise (and detailClosed) settles with true once the page
    // closed reporting a change, and with false when it did not, when the
    // bot is not in the space's list (toast "该 Bot 已不存在或已被移除"),
    // when the list could not be loaded (its error toast) or when `from`
    // left the window meanwhile (nothing shown).
    Q_INVOKABLE orvane::OrvanePromise *openOrvaneBotDetailById(QQuickItem *from, QQmlComponent *page,
                                                               const QString &botId, const QString &orvaneId,
                                                               const QString &orvaneName);
    // What follows a change: the space's detail reloads.
    Q_INVOKABLE void refreshSpace(const QString &orvaneId);

signals:
    // Each opening's end, once: `changed` as the promise settles (the space's
    // detail has been told to reload after a change).
    void detailClosed(const QString &botId, const QString &orvaneId, bool changed);

private:
    QCoro::Task<> openTask(QPointer<QQuickItem> from, QPointer<QQmlComponent> page, QString botId, QString orvaneId,
                           QString orvaneName, QPointer<OrvanePromise> closed);

    ActionState m_opening;
};

inline const NotifierProvider<OrvaneBotDetailRouteController> orvaneBotDetailRouteProvider{
    QStringLiteral("orvaneBotDetailRoute"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotDetailRouteHandle, orvane::botconfig::OrvaneBotDetailRouteController,
                       orvaneBotDetailRouteProvider)

} // namespace orvane::botconfig

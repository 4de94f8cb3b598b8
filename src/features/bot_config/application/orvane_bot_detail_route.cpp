/*
 * Finds a bot by id in a space's list and pushes its detail page, reporting the outcome through
 * one promise. That promise is wired up before anything can fail, so refused calls, failed lookups
 * and closed pages end in the same handler, which reloads the space's detail after a change and
 * then emits detailClosed. The lookup may suspend on the network, so the controller, the item and
 * the page component are held weakly and checked again before the push.
 */
#include "features/bot_config/application/orvane_bot_detail_route.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "features/bot_config/application/space_bot_lookup.h"
#include "features/bots/api/bot_repository.h"
#include "features/orvanes/api/orvane_providers.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <optional>

namespace orvane::botconfig {

using namespace bots;

namespace {

bool inWindow(const QPointer<QQuickItem> &item)
{
    return item && item->window() != nullptr;
}

// Only refreshes the cached answer; its failure is logged and nothing else.
QCoro::Task<> refreshList(std::shared_ptr<BotRepository> repository, QString orvaneId)
{
    co_await repository->list(orvaneId);
}

// Settles the opener's promise with false on every way out but the push.
struct UnopenedResult {
    QPointer<OrvanePromise> promise;
    bool pushed = false;
    // Runs on co_return and on a thrown error alike, as the coroutine's locals are destroyed. The
    // promise may already be deleted by then, hence the null check.
    ~UnopenedResult()
    {
        if (!pushed && promise)
            promise->resolve(false);
    }
};

} // namespace

OrvaneBotDetailRouteController::OrvaneBotDetailRouteController() = default;
OrvaneBotDetailRouteController::~OrvaneBotDetailRouteController() = default;

quint64 OrvaneBotDetailRouteController::build(Ref &)
{
    return 0;
}

OrvanePromise *OrvaneBotDetailRouteController::openOrvaneBotDetailById(QQuickItem *from, QQmlComponent *page,
                                                                       const QString &botId, const QString &orvaneId,
                                                                       const QString &orvaneName)
{
    auto *closed = new OrvanePromise(this);
    // deleteLater waits for the event loop, so the pointer returned below is still valid even when
    // the promise settles before this call returns.
    connect(closed, &OrvanePromise::settledWith, closed, &QObject::deleteLater);
    connect(closed, &OrvanePromise::settledWith, this, [this, botId, orvaneId](const QVariant &value, bool decided) {
        // A promise that settled undecided counts as no change, whatever value it carries.
        const bool changed = decided && value.toBool();
        if (changed)
            refreshSpace(orvaneId);
        emit detailClosed(botId, orvaneId, changed);
    });
    if (!from || !page || botId.isEmpty() || orvaneId.isEmpty() ||
        !runAction(m_opening, this, &OrvaneBotDetailRouteController::openTask, QPointer<QQuickItem>(from),
                   QPointer<QQmlComponent>(page), botId, orvaneId, orvaneName, QPointer<OrvanePromise>(closed)))
        closed->resolve(false);
    return closed;
}

void OrvaneBotDetailRouteController::refreshSpace(const QString &orvaneId)
{
    if (!orvaneId.isEmpty())
        ref().invalidate(orvaneDetailProvider(orvaneId));
}

QCoro::Task<> OrvaneBotDetailRouteController::openTask(QPointer<QQuickItem> from, QPointer<QQmlComponent> page,
                                                       QString botId, QString orvaneId, QString orvaneName,
                                                       QPointer<OrvanePromise> closed)
{
    QPointer<OrvaneBotDetailRouteController> self(this);
    UnopenedResult result{closed};
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    std::optional<OrvaneBotList> list = peekSafely([&] { return repository->peekList(orvaneId); });
    std::optional<OrvaneBot> bot = list ? botIn(*list, botId) : std::nullopt;
    if (!bot) {
        // Not in the cache (or no cache): the service decides whether the bot is gone.
        try {
            OrvaneBotList loaded = co_await repository->list(orvaneId);
            list = std::move(loaded);
        } catch (const ApiException &) {
            // With the opener off screen the load error is dropped; otherwise it is rethrown, and
            // the promise settles with false as the locals unwind.
            if (!inWindow(from))
                co_return;
            throw;
        }
        if (!self)
            co_return;
        bot = botIn(*list, botId);
    } else {
        // A cached hit opens the page without waiting, so a bot removed on the service since the
        // list was cached can still open here.
        spawnDetached(this, refreshList(repository, orvaneId), "refresh the space's bots");
    }
    if (!self || !inWindow(from) || !page)
        co_return;
    // Comes after the window test, so an opener that has left gets no message about a missing bot.
    if (!bot)
        // A client code of its own, so that the toast reads exactly this.
        throw ApiException(QStringLiteral("BOT_NOT_IN_LIST"), QStringLiteral("该 Bot 已不存在或已被移除"));
    OrvaneNavigator *navigator = OrvaneNavigator::of(from);
    if (!navigator)
        co_return;
    OrvanePromise *pageClosed = navigator->orvaneRoute(page, QStringLiteral("orvane-bot-detail"),
                                                       {{QStringLiteral("orvaneId"), orvaneId},
                                                        {QStringLiteral("orvaneName"), orvaneName},
                                                        {QStringLiteral("botId"), botId}});
    // From here the page's own promise decides the answer, so the guard must no longer settle the
    // opener's with false.
    result.pushed = true;
    if (!closed)
        co_return;
    // A page promise that settled before the connect below has already sent its signal, so its
    // result is read directly.
    if (pageClosed->isSettled()) {
        closed->resolve(pageClosed->isDecided() && pageClosed->value().toBool());
        co_return;
    }
    connect(pageClosed, &OrvanePromise::settledWith, closed.data(), [closed](const QVariant &value, bool decided) {
        if (closed)
            closed->resolve(decided && value.toBool());
    });
}

} // namespace orvane::botconfig

/*
 * Turns changes of the global pending list into a refreshed pill and, for ids not prompted before,
 * a delayed opening of the sheet. Free functions make the decisions from plain values, while the
 * controller supplies the list, the set of prompted ids and the open room. The automatic opening,
 * the pill and a room's banner share one sheet: a null m_sheet means closed, and sheetClosed leads
 * back to that state.
 */
#include "features/bots/application/bot_interaction_host.h"

#include "core/auth/auth_providers.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"

#include <QMetaObject>
#include <algorithm>

namespace orvane::bots {

// With a, b and c pending and a already prompted, newlyPrompted is b, c and open is b. With a
// sheet open, newlyPrompted is the same but open stays empty.
AutoPromptDecision decideAutoPrompt(const QList<BotInteractionItem> &pending, const QSet<QString> &prompted,
                                    bool sheetOpen)
{
    AutoPromptDecision d;
    for (const BotInteractionItem &item : pending) {
        if (!prompted.contains(item.id))
            d.newlyPrompted.append(item.id);
    }
    if (!d.newlyPrompted.isEmpty() && !sheetOpen)
        d.open = d.newlyPrompted.first();
    return d;
}

bool pendingPillVisible(const QList<BotInteractionItem> &pending, bool sheetOpen,
                        const std::optional<QString> &activeConversationId)
{
    if (pending.isEmpty() || sheetOpen)
        return false;
    // With no room known to be open, no banner can be showing the items, so the pill must.
    if (!activeConversationId)
        return true;
    for (const BotInteractionItem &item : pending) {
        if (item.conversationId != *activeConversationId)
            return true; // one item of another conversation is enough
    }
    return false; // the open room shows them in its own banner
}

QString pendingPillText(const QList<BotInteractionItem> &pending)
{
    if (pending.isEmpty())
        return QString();
    // The number counts the whole list, while the bot name and title come from the first item, the
    // same one openPill opens.
    const BotInteractionItem &first = pending.first();
    return QStringLiteral("待确认（") + QString::number(pending.size()) + QStringLiteral("）· ") + first.botName +
           QStringLiteral("：") + first.title;
}

QSet<QString> &GlobalBotInteractionHostController::promptedIds()
{
    static QSet<QString> ids; // for the life of the window, across rebuilds of the host
    return ids;
}

// Returns a reference to the pointer itself, so that another feature can set it. It is null until
// then, and build looks at it only while it runs.
Observable<std::optional<QString>> *&botHostActiveConversation()
{
    static Observable<std::optional<QString>> *source = nullptr;
    return source;
}

GlobalBotInteractionHostController::~GlobalBotInteractionHostController()
{
    // The listener captures this, so it must be gone before the object is.
    if (m_activeListener && botHostActiveConversation())
        botHostActiveConversation()->unsubscribe(m_activeListener);
    // The sheet is also a child object, but QObject would delete it only after this class's
    // members are destroyed. Deleting null does nothing.
    delete m_sheet.data();
}

bool GlobalBotInteractionHostController::build(Ref &ref)
{
    // The pending list is rebuilt for a new user or realtime service; so is the host, to follow it.
    (void)ref.watch(sessionUserIdProvider);
    (void)ref.watch(realtimeServiceProvider);
    m_pending = ref.notifier(globalBotInteractionsProvider);
    // A non-zero m_activeListener means already subscribed, so running build again adds no second
    // listener.
    if (auto *source = botHostActiveConversation(); source && !m_activeListener) {
        m_activeConversation = source->value();
        m_activeListener = source->subscribe([this](const std::optional<QString> &id) {
            m_activeConversation = id;
            emit pillChanged();
        });
    }
    if (m_pending)
        connect(m_pending, &NotifierObject::changed, this, &GlobalBotInteractionHostController::onPending,
                Qt::UniqueConnection);
    // The changed signal reports only later changes, so this call handles items that were pending
    // before the host was built. Queued, it runs after build has returned.
    QMetaObject::invokeMethod(this, &GlobalBotInteractionHostController::onPending, Qt::QueuedConnection);
    return true;
}

void GlobalBotInteractionHostController::onPending()
{
    if (!m_pending || !mounted())
        return;
    const QList<BotInteractionItem> pending = m_pending->items();
    emit pillChanged();
    if (pending.isEmpty())
        return;
    const AutoPromptDecision d = decideAutoPrompt(pending, promptedIds(), sheetOpen());
    // Every new id is marked, including those not opened now. The others are reached through the
    // pill or the sheet's next, and never open the sheet by themselves later.
    for (const QString &id : d.newlyPrompted)
        promptedIds().insert(id);
    if (!d.open)
        return;
    const QString id = *d.open;
    // After the frame now being drawn, and a short pause.
    QPointer<GlobalBotInteractionHostController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, id] {
            if (!self)
                return;
            // The conditions are tested again when the timer fires, because the pill or a banner
            // may have opened a sheet during the pause. If the item has gone by then and others
            // remain, the sheet falls back to the first one.
            self->m_autoOpen = singleShot(autoOpenDelayMs, [self, id] {
                if (self && self->mounted() && !self->sheetOpen())
                    self->openSheet(id);
            });
        },
        Qt::QueuedConnection);
}

bool GlobalBotInteractionHostController::pillVisible() const
{
    return m_pending && pendingPillVisible(m_pending->items(), sheetOpen(), m_activeConversation);
}

QString GlobalBotInteractionHostController::pillText() const
{
    return m_pending ? pendingPillText(m_pending->items()) : QString();
}

bool GlobalBotInteractionHostController::pillApproval() const
{
    if (!m_pending || m_pending->items().isEmpty())
        return false;
    return m_pending->items().first().kind == BotInteractionKind::approval;
}

void GlobalBotInteractionHostController::openPill()
{
    if (!m_pending || m_pending->items().isEmpty())
        return;
    emit selectionTick();
    openSheet(m_pending->items().first().id);
}

void GlobalBotInteractionHostController::openSheet(const QString &interactionId)
{
    if (sheetOpen() || !m_pending)
        return;
    // The same object is passed twice: as a QObject for its signal and lifetime, and as the list
    // to read from and answer through.
    m_sheet = new BotInteractionSheetController(m_pending, m_pending.data(), interactionId, this);
    connect(m_sheet, &BotInteractionSheetController::closeRequested, this,
            &GlobalBotInteractionHostController::sheetClosed);
    emit sheetChanged();
    emit pillChanged();
}

void GlobalBotInteractionHostController::openSpaceSheet(const QString &orvaneId, const QString &interactionId)
{
    if (sheetOpen() || !mounted() || orvaneId.isEmpty())
        return;
    auto *list = ref().notifier(orvaneBotInteractionsProvider(orvaneId));
    if (!list)
        return;
    const QList<BotInteractionItem> items = list->items();
    // Unlike openSheet, this refuses an id the list does not hold, so a stale banner cannot open
    // the sheet on another request.
    if (std::none_of(items.cbegin(), items.cend(), [&](const BotInteractionItem &i) { return i.id == interactionId; }))
        return;
    emit selectionTick();
    m_sheet = new BotInteractionSheetController(list, list, interactionId, this);
    connect(m_sheet, &BotInteractionSheetController::closeRequested, this,
            &GlobalBotInteractionHostController::sheetClosed);
    emit sheetChanged();
    emit pillChanged();
}

void GlobalBotInteractionHostController::sheetClosed()
{
    if (!m_sheet)
        return;
    // closeRequested is emitted from inside the sheet's own methods, so the sheet must outlive
    // this call. m_sheet is cleared at once, so listeners of the signals below already see it
    // closed.
    m_sheet->deleteLater();
    m_sheet = nullptr;
    emit sheetChanged();
    emit pillChanged();
}

} // namespace orvane::bots

#pragma once

// The bot interactions waiting for the signed-in user: every pending one of
// all spaces (globalBotInteractionsProvider, for the app-wide host) and those
// of one space (orvaneBotInteractionsProvider, for the room's banner). Both
// hold only pending, unexpired items sorted oldest first; they load from the
// service, follow the realtime interaction events, reload once per transition
// of the channel into connected, drop an item 400 ms after it expires, and
// drop it when it is answered.
//
// A reload does not lose what happened while it ran: an event (or an answer)
// that arrives during the request is applied again over the loaded snapshot,
// and only the latest of overlapping reloads is taken.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/realtime/realtime_status.h"
#include "core/time/clock.h"
#include "features/bots/domain/bot_interaction_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::bots {

class BotRepository;

// One pending interaction as a list row.
class BotInteractionRow {
    Q_GADGET
    QML_VALUE_TYPE(botInteractionRow)
    Q_PROPERTY(QString interactionId MEMBER interactionId FINAL)
    Q_PROPERTY(QString orvaneId MEMBER orvaneId FINAL)
    Q_PROPERTY(QString conversationId MEMBER conversationId FINAL)
    Q_PROPERTY(QString botName MEMBER botName FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString kindLabel MEMBER kindLabel FINAL)
    Q_PROPERTY(bool approval MEMBER approval FINAL)

public:
    QString interactionId, orvaneId, conversationId, botName, title, kindLabel;
    bool approval = false;
    bool operator==(const BotInteractionRow &) const = default;
    static BotInteractionRow of(const BotInteractionItem &item);
};

// The bookkeeping both lists share: the items by id, one expiry timer per id,
// the reload generation and the events seen during a reload.
class PendingInteractionBook {
public:
    static constexpr qint64 expiryGraceMs = 400;
    // QTimer counts in int milliseconds: a longer wait is armed in steps.
    static constexpr qint64 longestTimerMs = 2147483647;

    // accept: whether an item belongs to this list; publish: the sorted list after a change.
    PendingInteractionBook(std::function<bool(const BotInteractionItem &)> accept,
                           std::function<void(QList<BotInteractionItem>)> publish);
    ~PendingInteractionBook();

    QList<BotInteractionItem> sorted() const;
    const BotInteractionItem *find(const QString &id) const;

    // A reload: begin() gives its generation; finish() takes the snapshot only
    // when no later reload began, then applies the events seen since.
    quint64 beginReload();
    void finishReload(quint64 generation, const QList<BotInteractionItem> &loaded);
    void failReload(quint64 generation);

    void onEvent(const RealtimeBotInteractionEvent &event);
    void remove(const QString &id);
    void clear();

private:
    struct Seen {
        std::optional<BotInteractionItem> upsert; // none: a removal of `id`
        QString id;
    };
    struct Entry {
        BotInteractionItem item;
        quint64 seq = 0; // when it came first: ties of createdAt keep this order
    };
    struct Timer {
        std::shared_ptr<ClockTimer> timer;
        Instant expiresAt{};
    };
    using SortKey = std::pair<Instant, quint64>;
    void upsert(const BotInteractionItem &item);
    bool removeQuietly(const QString &id);
    void put(const BotInteractionItem &item);
    int sortedIndex(const SortKey &key) const;
    void schedule(const BotInteractionItem &item);
    void arm(const QString &id, Instant expiresAt);
    void emitSorted();

    std::function<bool(const BotInteractionItem &)> m_accept;
    std::function<void(QList<BotInteractionItem>)> m_publish;
    // The items by id, and the same items kept sorted (by createdAt, then by
    // arrival) as they change, so a change publishes without sorting.
    QHash<QString, Entry> m_entries;
    QList<BotInteractionItem> m_sorted;
    std::vector<SortKey> m_keys; // beside m_sorted
    quint64 m_nextSeq = 0;
    QHash<QString, Timer> m_timers;
    quint64 m_generation = 0;
    bool m_reloading = false;
    std::vector<Seen> m_seen;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

using PendingInteractions = QList<BotInteractionItem>;

// What both notifiers offer pages and the sheet.
class BotInteractionListBase {
public:
    virtual ~BotInteractionListBase() = default;
    virtual QCoro::Task<BotInteractionItem> respond(QString id, boost::json::object response, QString key) = 0;
    virtual QList<BotInteractionItem> items() const = 0;
};

class GlobalBotInteractionsNotifier : public ORVANE_NOTIFIER(orvane::bots::PendingInteractions),
                                      public BotInteractionListBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through GlobalBotInteractionsHandle")
    Q_PROPERTY(orvane::ListModelBase *pending READ pending CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    GlobalBotInteractionsNotifier();
    ~GlobalBotInteractionsNotifier() override;

    PendingInteractions build(Ref &ref) override;

    QCoro::Task<> refresh();
    QCoro::Task<BotInteractionItem> respond(QString id, boost::json::object response, QString key) override;
    QList<BotInteractionItem> items() const override { return state(); }
    void notifyResolvedLocally(const QString &id);

    ListModelBase *pending() { return &m_rows; }
    int count() const { return int(m_rows.rowCount()); }

signals:
    void countChanged();

private:
    void disposeAll();
    void onStatus(const RealtimeStatus &status);

    std::shared_ptr<BotRepository> m_repository;
    std::unique_ptr<PendingInteractionBook> m_book;
    EventSubscription m_events;
    EventSubscription m_statuses;
    bool m_wasConnected = false;
    KeyedListModel<BotInteractionRow> m_rows;
};

class OrvaneBotInteractionsNotifier : public ORVANE_NOTIFIER(orvane::bots::PendingInteractions, QString),
                                      public BotInteractionListBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotInteractionsHandle")
    Q_PROPERTY(orvane::ListModelBase *pending READ pending CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The oldest pending request, which the room's banner shows.
    Q_PROPERTY(orvane::bots::BotInteractionRow first READ first NOTIFY firstChanged FINAL)

public:
    OrvaneBotInteractionsNotifier();
    ~OrvaneBotInteractionsNotifier() override;

    PendingInteractions build(Ref &ref, QString orvaneId) override;

    QCoro::Task<> refresh();
    QCoro::Task<BotInteractionItem> respond(QString id, boost::json::object response, QString key) override;
    QList<BotInteractionItem> items() const override { return state(); }

    ListModelBase *pending() { return &m_rows; }
    int count() const { return int(m_rows.rowCount()); }
    BotInteractionRow first() const { return m_first; }

signals:
    void countChanged();
    void firstChanged();

private:
    void disposeAll();
    void onStatus(const RealtimeStatus &status);

    QString m_orvaneId;
    BotInteractionRow m_first;
    std::shared_ptr<BotRepository> m_repository;
    GlobalBotInteractionsNotifier *m_global = nullptr;
    std::unique_ptr<PendingInteractionBook> m_book;
    EventSubscription m_events;
    EventSubscription m_statuses;
    bool m_wasConnected = false;
    KeyedListModel<BotInteractionRow> m_rows;
};

// The answer codes after which an interaction is gone for good.
bool isFinalInteractionCode(const QString &code);

inline const NotifierProvider<GlobalBotInteractionsNotifier> globalBotInteractionsProvider{"globalBotInteractions"};
ORVANE_PROVIDER_HANDLE(GlobalBotInteractionsHandle, orvane::bots::GlobalBotInteractionsNotifier,
                       globalBotInteractionsProvider)

inline const NotifierFamily<OrvaneBotInteractionsNotifier, QString> orvaneBotInteractionsProvider{
    "orvaneBotInteractions", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotInteractionsHandle, orvane::bots::OrvaneBotInteractionsNotifier,
                       orvaneBotInteractionsProvider)

} // namespace orvane::bots

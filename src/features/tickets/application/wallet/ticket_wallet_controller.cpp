#include "features/tickets/application/wallet/ticket_wallet_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/time/clock.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/task_repository.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace orvane::tickets {

namespace {

constexpr int kEnterMs = 620;
constexpr int kFrameMs = 16;
constexpr int kPrefetchDelayMs = 680;
constexpr int kPrefetchCount = 6;
constexpr int kReceiptLines = 8;

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (...) {
        return describeException(failure);
    }
}

MyTaskListOptions directReceipts(std::optional<QString> cursor)
{
    MyTaskListOptions options;
    options.cursor = std::move(cursor);
    options.kind = QStringLiteral("direct");
    options.scope = TaskListScope::receipts;
    return options;
}

int currentLocalYear()
{
    using namespace std::chrono;
    const qint64 ms = duration_cast<milliseconds>(Clock::instance().now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date().year();
}

} // namespace

// One load's answers: the main source's page, and the direct receipts' page
// when they were read (a failure of theirs is only noted).
struct TicketWalletController::Answer {
    TaskListPage main;
    std::optional<TaskListPage> direct;
    bool directAsked = false;
};

TicketWalletController::TicketWalletController()
    : m_rows([](const TicketWalletRow &r) { return r.key; },
             {{"row", [](const TicketWalletRow &r) { return QVariant::fromValue(r); }}}, this)
{}

TicketWalletController::~TicketWalletController() = default;

quint64 TicketWalletController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_tasks = ref.read(taskRepositoryProvider);
    m_detail = std::make_unique<TicketWalletDetail>(m_tasks, m_receipts);
    connect(m_detail.get(), &TicketWalletDetail::openTaskRequested, this, &TicketWalletController::openTaskRequested);

    // A pick's light feedback follows the user's style; a save goes to the album.
    m_detail->setFeedback(ref.read(ticketFeedbackProvider));
    m_detail->setMediaBridge(ref.read(mediaBridgeProvider));
    const TicketStyleSettings style = ref.read(ticketStyleProvider);
    m_detail->setStyle(style);
    m_era = style.era;
    ref.listen(ticketStyleProvider, [this](const TicketStyleSettings &s) {
        if (!mounted())
            return;
        m_detail->setStyle(s);
        if (s.era == m_era)
            return;
        m_era = s.era;
        emit styleChanged();
    });
    if (hasSpace()) {
        updateManager();
        // The space list may arrive after the page opened, or the role change.
        ref.listen(orvaneListProvider, [this](const auto &) { updateManager(); });
    }

    m_main.active = true;
    m_direct.active = hasSpace() && !m_wholeSpace;
    const bool cached = paintFromCache();
    m_enter = cached ? 1 : 0;
    m_shown = shown();
    // The service's answer once the page is built; silent over cached rows.
    QTimer::singleShot(0, this, [this, cached] { startLoad(true, cached); });
    return ++m_revision;
}

void TicketWalletController::updateManager()
{
    bool manager = false;
    try {
        const auto list = ref().read(orvaneListProvider);
        if (const auto *value = list.valueOrNull()) {
            for (const OrvaneSummary &s : value->items) {
                if (s.id == m_orvaneId)
                    manager = s.role == OrvaneRole::owner || s.role == OrvaneRole::admin;
            }
        }
    } catch (...) {
        // No list, no whole-space view.
    }
    if (manager == m_manager)
        return;
    m_manager = manager;
    if (!manager && m_wholeSpace) {
        // Everybody else sees only what they took part in.
        switchView(false);
        return;
    }
    emit viewChanged();
}

QString TicketWalletController::subtitle() const
{
    return m_wholeSpace ? QStringLiteral("全岚驿近 90 天完成的任务") : QStringLiteral("你参与过的、90 天内完成的任务");
}

bool TicketWalletController::hasMore() const
{
    return (m_main.active && m_main.nextCursor) || (m_direct.active && m_direct.nextCursor);
}

TicketWalletController::Body TicketWalletController::body() const
{
    if (!m_hasData)
        return m_error ? Body::Failed : Body::Spinner;
    return m_items.isEmpty() ? Body::Empty : Body::List;
}

TicketWalletController::Footer TicketWalletController::footer() const
{
    if (m_loading)
        return Footer::Spinner;
    if (m_error)
        return Footer::Retry;
    return hasMore() ? Footer::Gap : Footer::End;
}

QString TicketWalletController::countLabel() const
{
    if (!m_hasData || m_items.isEmpty())
        return {};
    return receiptCountLabel(int(m_items.size()), hasMore());
}

QString TicketWalletController::noticeTitle() const
{
    switch (body()) {
    case Body::Failed:
        return QStringLiteral("回执没有加载出来");
    case Body::Empty:
        return QStringLiteral("票夹还是空的");
    default:
        return {};
    }
}

QString TicketWalletController::noticeMessage() const
{
    switch (body()) {
    case Body::Failed:
        return m_error.value_or(QString());
    case Body::Empty:
        return m_wholeSpace ? QStringLiteral("近 90 天暂无完成任务。")
                            : QStringLiteral("参与的任务完成后回执会收在这里，保留 90 天。");
    default:
        return {};
    }
}

QString TicketWalletController::noticeAction() const
{
    return body() == Body::Failed ? QStringLiteral("重试") : QString();
}

TicketWalletController::Shown TicketWalletController::shown() const
{
    return {body(), footer(), m_loading, countLabel(), noticeTitle(), noticeMessage(), noticeAction()};
}

void TicketWalletController::publish()
{
    const Shown now = shown();
    if (now == m_shown)
        return;
    m_shown = now;
    emit contentChanged();
}

bool TicketWalletController::paintFromCache()
{
    const TaskRepository *tasks = m_tasks.get();
    const QString space = m_orvaneId;
    const TaskListScope scope = m_wholeSpace ? TaskListScope::completed : TaskListScope::receipts;
    const auto main = peekSafely([&] {
        if (space.isEmpty())
            return tasks->peekListMy(directReceipts(std::nullopt));
        TaskListOptions options;
        options.scope = scope;
        return tasks->peekList(space, TaskView::all, options);
    });
    if (!main)
        return false;
    m_main.items = main->items;
    m_main.nextCursor = main->nextCursor;
    if (m_direct.active) {
        const auto direct = peekSafely([&] { return tasks->peekListMy(directReceipts(std::nullopt)); });
        m_direct.items = direct ? direct->items : QList<TaskListItem>();
        m_direct.nextCursor = direct ? direct->nextCursor : std::nullopt;
    }
    m_hasData = true;
    regroup();
    return true;
}

void TicketWalletController::refresh()
{
    startLoad(true, false);
}

void TicketWalletController::retryMore()
{
    if (!m_hasData)
        return refresh();
    startLoad(false, false);
}

void TicketWalletController::startLoad(bool reset, bool silent)
{
    if (!mounted())
        return;
    spawnDetached(this, load(reset, silent), "load the ticket wallet");
}

QCoro::Task<> TicketWalletController::load(bool reset, bool silent)
{
    // A newer load supersedes this one: whatever this one gets is dropped.
    const quint64 generation = ++m_generation;
    m_inFlight = true;
    if (!silent) {
        m_loading = true;
        m_error.reset();
        publish();
    }
    QPointer<TicketWalletController> self(this);
    const std::shared_ptr<TaskRepository> tasks = m_tasks;
    const QString space = m_orvaneId;
    const TaskListScope scope = m_wholeSpace ? TaskListScope::completed : TaskListScope::receipts;
    const std::optional<QString> mainCursor = reset ? std::nullopt : m_main.nextCursor;
    const bool askMain = reset || mainCursor.has_value();
    const bool askDirect = m_direct.active && (reset || m_direct.nextCursor.has_value());
    const std::optional<QString> directCursor = reset ? std::nullopt : m_direct.nextCursor;

    Answer answer;
    std::exception_ptr failure;
    try {
        // The options are named: a temporary in a co_await expression is
        // destroyed twice by GCC.
        if (askMain && space.isEmpty()) {
            MyTaskListOptions options = directReceipts(mainCursor);
            answer.main = co_await tasks->listMy(std::move(options));
        } else if (askMain) {
            TaskListOptions options;
            options.cursor = mainCursor;
            options.scope = scope;
            answer.main = co_await tasks->list(space, TaskView::all, std::move(options));
        }
        // Superseded or closed meanwhile: the second request is not worth asking.
        if (askDirect && self && generation == self->m_generation) {
            answer.directAsked = true;
            try {
                MyTaskListOptions options = directReceipts(directCursor);
                answer.direct = co_await tasks->listMy(std::move(options));
            } catch (...) {
                // Their first page is a bonus: the list stands without it. A
                // later page is part of the list: its failure is the load's.
                if (directCursor)
                    throw;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted() || generation != self->m_generation)
        co_return;

    if (failure) {
        self->m_error = failureText(failure);
    } else {
        if (!askMain)
            answer.main.nextCursor = self->m_main.nextCursor;
        self->applyAnswer(answer, reset);
    }
    self->m_inFlight = false;
    self->m_loading = false;
    self->publish();
    if (self->m_pageWanted) {
        self->m_pageWanted = false;
        self->maybeLoadMore();
    }
}

void TicketWalletController::applyAnswer(const Answer &answer, bool reset)
{
    const bool hadData = m_hasData;
    if (reset) {
        QList<TaskListItem> fresh = answer.main.items;
        if (answer.direct)
            fresh += answer.direct->items;
        pruneForReload(fresh);
        m_main.items.clear();
        m_direct.items.clear();
        m_direct.nextCursor.reset();
    }
    m_main.items += answer.main.items;
    m_main.nextCursor = answer.main.nextCursor;
    if (answer.direct) {
        m_direct.items += answer.direct->items;
        m_direct.nextCursor = answer.direct->nextCursor;
    }
    m_hasData = true;
    m_error.reset();
    regroup();
    // The rows a reload dropped were never shown in this list.
    if (reset)
        m_lastShown = std::min(m_lastShown, int(m_rows.count()) - 1);
    if (!hadData)
        runEntrance(0);
    // The new items in the order the list shows them.
    QSet<QString> fresh;
    for (const TaskListItem &item : answer.main.items)
        fresh.insert(item.id);
    if (answer.direct)
        for (const TaskListItem &item : answer.direct->items)
            fresh.insert(item.id);
    QList<TaskListItem> shown;
    for (const TaskListItem &item : m_items)
        if (fresh.contains(item.id))
            shown << item;
    schedulePrefetch(std::move(shown));
}

void TicketWalletController::pruneForReload(const QList<TaskListItem> &fresh)
{
    QHash<QString, Instant> before;
    for (const TaskListItem &item : m_main.items)
        before.insert(item.id, item.updatedAt);
    for (const TaskListItem &item : m_direct.items)
        before.insert(item.id, item.updatedAt);
    QHash<QString, Instant> after;
    for (const TaskListItem &item : fresh)
        after.insert(item.id, item.updatedAt);
    const auto keeps = [&](const QString &id) {
        const auto now = after.constFind(id);
        const auto was = before.constFind(id);
        return now != after.constEnd() && was != before.constEnd() && *now == *was;
    };
    for (auto it = m_tickets.begin(); it != m_tickets.end();)
        it = keeps(it.key()) ? std::next(it) : m_tickets.erase(it);
    QStringList dropped;
    for (const QString &id : before.keys())
        if (!keeps(id))
            dropped << id;
    for (const TaskListItem &item : fresh)
        if (!keeps(item.id))
            dropped << item.id;
    for (const QString &id : dropped)
        m_receipts.remove(id);
}

const TicketData &TicketWalletController::listTicket(const TaskListItem &item)
{
    auto it = m_tickets.find(item.id);
    if (it == m_tickets.end() || it->updatedAt != item.updatedAt) {
        ++m_ticketBuilds;
        it = m_tickets.insert(item.id, {item.updatedAt, TicketData::fromListItem(item)});
    }
    return it->ticket;
}

void TicketWalletController::regroup()
{
    m_items = mergeReceipts({&m_main, &m_direct});
    m_rows.apply(walletRows(m_items, currentLocalYear(),
                            [this](const TaskListItem &item) -> const TicketData & { return listTicket(item); }));
}

void TicketWalletController::clearList()
{
    m_main.items.clear();
    m_main.nextCursor.reset();
    m_direct.items.clear();
    m_direct.nextCursor.reset();
    m_items.clear();
    m_hasData = false;
    m_error.reset();
    m_lastShown = -1;
    m_pageWanted = false;
    m_rows.apply({});
}

void TicketWalletController::rowShown(int index)
{
    m_lastShown = std::max(m_lastShown, index);
    maybeLoadMore();
}

void TicketWalletController::maybeLoadMore()
{
    if (!mounted() || m_lastShown < m_rows.count() - 6 || !hasMore() || m_loading || m_error)
        return;
    if (m_inFlight) {
        // A silent reload runs: the next page follows it.
        m_pageWanted = true;
        return;
    }
    // After the current frame, when the list still wants it.
    if (m_pageQueued)
        return;
    m_pageQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_pageQueued = false;
        if (mounted() && hasMore() && !m_inFlight && !m_loading && !m_error && m_lastShown >= m_rows.count() - 6)
            startLoad(false, false);
    });
}

void TicketWalletController::setWholeSpace(bool wholeSpace)
{
    if (!mounted() || !canChangeView() || wholeSpace == m_wholeSpace)
        return;
    switchView(wholeSpace);
}

void TicketWalletController::switchView(bool wholeSpace)
{
    m_wholeSpace = wholeSpace;
    m_direct.active = !wholeSpace;
    clearList();
    const bool cached = paintFromCache();
    if (m_enterTimer)
        m_enterTimer->stop();
    setEnter(cached ? 1 : 0);
    emit viewChanged();
    publish();
    startLoad(true, cached);
}

QVariantList TicketWalletController::viewMenuItems() const
{
    const auto entry = [](const QString &value, const QString &label, bool checked) {
        return QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("checked"), checked},
                           {QStringLiteral("section"), QStringLiteral("view")},
                           {QStringLiteral("name"), QStringLiteral("wallet-view-") + value}};
    };
    return {entry(QStringLiteral("mine"), QStringLiteral("我参与的"), !m_wholeSpace),
            entry(QStringLiteral("whole"), QStringLiteral("全岚驿"), m_wholeSpace)};
}

void TicketWalletController::viewMenuPicked(const QVariant &value)
{
    const QString picked = value.toString();
    if (picked == QLatin1String("mine") || picked == QLatin1String("whole"))
        setWholeSpace(picked == QLatin1String("whole"));
}

void TicketWalletController::runEntrance(double from)
{
    m_enterFrom = from;
    m_enterStart = Clock::instance().monotonicMs();
    setEnter(from);
    if (!m_enterTimer) {
        m_enterTimer = Clock::instance().createTimer();
        m_enterTimer->setSingleShot(false);
        m_enterTimer->setCallback([this] {
            const double t = double(Clock::instance().monotonicMs() - m_enterStart) / kEnterMs;
            const double value = std::min(1.0, m_enterFrom + t * (1 - m_enterFrom));
            setEnter(value);
            if (value >= 1)
                m_enterTimer->stop();
        });
    }
    m_enterTimer->start(kFrameMs);
}

void TicketWalletController::setEnter(double value)
{
    if (value == m_enter)
        return;
    m_enter = value;
    emit enterChanged();
}

void TicketWalletController::schedulePrefetch(QList<TaskListItem> items)
{
    if (items.size() > kPrefetchCount)
        items.resize(kPrefetchCount);
    if (items.isEmpty())
        return;
    std::erase_if(m_prefetchTimers, [](const std::unique_ptr<ClockTimer> &t) { return !t->isActive(); });
    m_prefetchTimers.push_back(singleShot(kPrefetchDelayMs, [this, items] {
        if (mounted())
            spawnDetached(this, prefetch(items), "prefetch the wallet's receipts");
    }));
}

QCoro::Task<> TicketWalletController::prefetch(QList<TaskListItem> items)
{
    QPointer<TicketWalletController> self(this);
    const std::shared_ptr<TaskRepository> tasks = m_tasks;
    for (const TaskListItem &item : items) {
        if (!self || !self->mounted())
            co_return;
        if (self->m_receipts.contains(item.id))
            continue;
        if (const auto cached = peekSafely([&] { return tasks->peekGet(item.id); })) {
            self->m_receipts.put(item.id, TicketData::fromSnapshot(*cached, TicketKind::receipt, kReceiptLines));
            continue;
        }
        std::optional<TaskSnapshot> fetched;
        try {
            QString id = item.id;
            fetched = co_await tasks->get(std::move(id));
        } catch (...) {
            // The card shows the list ticket until a pick fetches it again.
        }
        if (!self || !self->mounted())
            co_return;
        if (fetched && !self->m_receipts.contains(item.id))
            self->m_receipts.put(item.id, TicketData::fromSnapshot(*fetched, TicketKind::receipt, kReceiptLines));
    }
}

void TicketWalletController::pick(const QString &taskId, QRectF from, QSizeF stack, double safeTop, double safeBottom)
{
    const auto it =
        std::find_if(m_items.cbegin(), m_items.cend(), [&](const TaskListItem &item) { return item.id == taskId; });
    if (it == m_items.cend() || !m_detail)
        return;
    m_detail->pick(*it, listTicket(*it), from, stack, QMarginsF(0, safeTop, 0, safeBottom));
}

} // namespace orvane::tickets

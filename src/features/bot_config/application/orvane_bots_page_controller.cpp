/*
 * Keeps the rows of a space's bot page and saves which bot is on duty by default. Three listeners
 * feed it the live runtime list, the space's detail and the app's connectivity, while load fetches
 * the repository's list, starting from the cached copy when there is one. Each source writes its
 * own member and then calls publish, which rebuilds the rows from whichever list shown picks. A
 * saved default comes back by invalidating the detail provider, whose listener updates the member,
 * so saveDefault does not set it itself.
 */
#include "features/bot_config/application/orvane_bots_page_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QPointer>
#include <QVariantMap>
#include <vector>

namespace orvane::botconfig {

using namespace bots;

namespace {

// Accent wins over the status tone: an accented pill with a danger status comes out as accent.
// Statuses other than success and danger fall back to muted.
BotListPill::Tone toneOf(const BotPill &pill)
{
    if (pill.accent)
        return BotListPill::Tone::accent;
    switch (pill.tone) {
    case StatusTone::success:
        return BotListPill::Tone::success;
    case StatusTone::danger:
        return BotListPill::Tone::danger;
    default:
        return BotListPill::Tone::muted;
    }
}

} // namespace

BotListRow BotListRow::of(const OrvaneBot &bot, bool appOnline, bool first, bool last)
{
    BotListRow r;
    r.botId = bot.id;
    r.botUserId = bot.botUserId;
    r.name = bot.name;
    r.avatarPreset = bot.avatarPreset.value_or(QString());
    r.bridgeMode = botBridgeModeWire(bot.bridgeMode);
    r.subtitle = botListSubtitle(bot);
    const BotPill pill = botListPill(bot);
    r.pillText = pill.text;
    r.pillTone = toneOf(pill);
    r.enabled = bot.isEffectivelyEnabled();
    // Two different signs: with the app offline, an enabled localDirect bot gets showOnline false
    // but avatarOnline true, while a bot in another mode gets false for both. Being disabled
    // clears only showOnline.
    const bool shownOnline = appOnline && bot.online;
    r.showOnline = r.enabled && shownOnline;
    r.avatarOnline = shownOnline || bot.bridgeMode == BotBridgeMode::localDirect;
    r.first = first;
    r.last = last;
    return r;
}

OrvaneBotsPageController::OrvaneBotsPageController()
    : m_rows([](const BotListRow &r) { return r.botId; },
             {{"row", [](const BotListRow &r) { return QVariant::fromValue(r); }}})
{
    m_savingDefault.setSuccessNote(QStringLiteral("已更新默认值班 Bot"));
}

OrvaneBotsPageController::~OrvaneBotsPageController() = default;

QCoro::Task<quint64> OrvaneBotsPageController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    QPointer<OrvaneBotsPageController> self(this);
    ref.listen(
        orvaneBotsRuntimeProvider(orvaneId),
        [self](const BotListState &live) {
            if (!self)
                return;
            self->m_live = live;
            self->publish();
        },
        true);
    ref.listen(
        orvaneDetailProvider(orvaneId),
        [self](const AsyncValue<OrvaneDetailValue> &value) {
            if (!self)
                return;
            // While the detail has no value the default is unset, so the page reads as having no
            // duty bot until it arrives.
            self->m_defaultBotUserId =
                value.hasValue() ? value.value().detail.settings.defaultBotUserId : std::optional<QString>();
            self->publish();
        },
        true);
    ref.listen(
        appConnectivityOnlineProvider,
        [self](const bool &online) {
            if (!self || self->m_online == online)
                return;
            self->m_online = online;
            emit self->onlineChanged();
            self->publish();
        },
        true);
    // The cached list first; any failure of the peek counts as no cache.
    const std::shared_ptr<BotRepository> repository = ref.read(botRepositoryProvider);
    m_list = peekSafely([&] { return repository->peekList(orvaneId); });
    // With a cached list the page starts out not loading and the fetch below runs silently;
    // without one it starts in the loading state.
    m_loading = !m_list;
    publish();
    spawnDetached(this, load(m_list.has_value()), "load the space's bots");
    co_return ++m_revision;
}

// A silent load with a list in hand raises only m_refreshing and leaves an earlier error in place
// until it succeeds. A non-silent one clears the error and raises m_loading, plus m_refreshing if
// a list is already there.
QCoro::Task<> OrvaneBotsPageController::load(bool silent)
{
    QPointer<OrvaneBotsPageController> self(this);
    // Example: load 1 is still waiting when load 2 starts. If 1 ends first its list is taken, but
    // 1 no longer equals m_loadGeneration, so the busy flags stay up until 2 ends.
    const quint64 generation = ++m_loadGeneration;
    if (!silent || !m_list) {
        m_loading = true;
        m_refreshing = m_list.has_value();
        m_error = nullptr;
        m_errorInfo = ErrorInfo();
    } else {
        m_refreshing = true;
    }
    emit loadChanged();
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    std::optional<OrvaneBotList> result;
    // Kept as an exception_ptr so that the lifetime check and the state update after the try block
    // serve every outcome. Only errors other than ApiException are logged here.
    std::exception_ptr failure;
    try {
        result = co_await repository->list(m_orvaneId);
    } catch (const ApiException &) {
        failure = std::current_exception();
    } catch (const std::exception &e) {
        AppLogger::instance().error(QStringLiteral("加载岚驿 Bot 列表失败"), QString::fromUtf8(e.what()));
        failure = std::current_exception();
    } catch (...) {
        AppLogger::instance().error(QStringLiteral("加载岚驿 Bot 列表失败"));
        failure = std::current_exception();
    }
    // The controller may have gone during the wait, so no member is touched before this check.
    if (!self || !mounted())
        co_return;
    // Of overlapping loads the last to finish wins; only the latest clears the busy flags.
    if (result) {
        m_list = std::move(result);
        m_error = nullptr;
        m_errorInfo = ErrorInfo();
    } else if (!m_list) {
        // Reached only with no list to show; a failed load over an existing list keeps that list
        // and sets no error.
        m_error = failure;
        m_errorInfo = ErrorInfo::of(failure);
    }
    if (generation == m_loadGeneration) {
        m_loading = false;
        m_refreshing = false;
    }
    emit loadChanged();
    publish();
}

void OrvaneBotsPageController::reload()
{
    spawnDetached(this, load(false), "reload the space's bots");
}

void OrvaneBotsPageController::afterChange()
{
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
    ref().invalidate(orvaneBotsRuntimeProvider(m_orvaneId));
    spawnDetached(this, load(false), "reload the space's bots");
}

// The live list replaces the loaded one whole, with no merging; a finished load changes the rows
// only while there is no live list.
std::optional<OrvaneBotList> OrvaneBotsPageController::shown() const
{
    return m_live ? m_live : m_list;
}

int OrvaneBotsPageController::botCount() const
{
    const auto list = shown();
    return list ? static_cast<int>(list->items.size()) : 0;
}

bool OrvaneBotsPageController::showLocalHostBanner() const
{
    const auto list = shown();
    return list && (list->canCreateLocalBridgeBot || list->hasLocalBridgeBot);
}

bool OrvaneBotsPageController::showLockNotice() const
{
    const auto list = shown();
    return list && list->hasLocalBridgeBot;
}

QList<OrvaneBot> OrvaneBotsPageController::enabledBots() const
{
    QList<OrvaneBot> out;
    if (const auto list = shown())
        for (const OrvaneBot &b : list->items)
            if (b.isEffectivelyEnabled())
                out.append(b);
    return out;
}

// Searches the enabled bots only, so a default that has been disabled or has left the list gives
// nullopt, and defaultDutyText then reads as if none were set.
std::optional<OrvaneBot> OrvaneBotsPageController::defaultBot() const
{
    if (!m_defaultBotUserId)
        return std::nullopt;
    for (const OrvaneBot &b : enabledBots())
        if (b.botUserId == *m_defaultBotUserId)
            return b;
    return std::nullopt;
}

QString OrvaneBotsPageController::defaultDutyText() const
{
    const auto bot = defaultBot();
    return bot ? bot->name : QStringLiteral("不指定（均需 @）");
}

QList<DutyBotChoice> OrvaneBotsPageController::dutyChoices() const
{
    const auto current = defaultBot();
    QList<DutyBotChoice> out;
    for (const OrvaneBot &b : enabledBots())
        out.append({b.botUserId, b.name, botBridgeModeLabel(b.bridgeMode), current && current->id == b.id});
    return out;
}

QVariantList OrvaneBotsPageController::dutySheetActions() const
{
    const QString check = QStringLiteral("check");
    // noneChoice is the value chooseDefaultDutyBot takes as a request to clear the default; the
    // other entries carry a bot's botUserId.
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString::fromLatin1(noneChoice)},
                                 {QStringLiteral("label"), QStringLiteral("不指定（均需 @ 唤醒）")},
                                 {QStringLiteral("icon"), hasDefaultDutyBot() ? QString() : check}}};
    for (const DutyBotChoice &c : dutyChoices())
        out.append(QVariantMap{{QStringLiteral("value"), c.botUserId},
                               {QStringLiteral("label"), c.name},
                               {QStringLiteral("subtitle"), c.modeLabel},
                               {QStringLiteral("icon"), c.current ? check : QString()}});
    return out;
}

QString OrvaneBotsPageController::emptySubtitle() const
{
    return m_online ? QStringLiteral("新建一个 Bot 开始协作") : QStringLiteral("当前离线，联网后可新建 Bot");
}

bool OrvaneBotsPageController::chooseDefaultDutyBot(const QString &answer)
{
    // An empty answer saves nothing, unlike noneChoice, which clears the default.
    if (answer.isEmpty())
        return false;
    const bool clear = answer == QLatin1String(noneChoice);
    m_savingDefault.setSuccessNote(clear ? QStringLiteral("已取消默认值班 Bot") : QStringLiteral("已更新默认值班 Bot"));
    return runAction(m_savingDefault, this, &OrvaneBotsPageController::saveDefault, answer);
}

QCoro::Task<> OrvaneBotsPageController::saveDefault(QString answer)
{
    QPointer<OrvaneBotsPageController> self(this);
    const bool clear = answer == QLatin1String(noneChoice);
    OrvaneRepository::SettingsChange change;
    if (clear)
        change.clearDefaultBot = true;
    else
        change.defaultBotUserId = answer;
    const std::shared_ptr<OrvaneRepository> repository = ref().read(orvaneRepositoryProvider);
    co_await repository->updateSettings(m_orvaneId, change);
    if (!self || !mounted())
        co_return;
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
}

void OrvaneBotsPageController::publish()
{
    std::vector<BotListRow> rows;
    if (const auto list = shown()) {
        const qsizetype n = list->items.size();
        // A single bot is both first and last; of three, index 0 is first and index 2 is last.
        for (qsizetype i = 0; i < n; ++i)
            rows.push_back(BotListRow::of(list->items[i], m_online, i == 0, i == n - 1));
    }
    m_rows.apply(rows);
    emit listChanged();
    // publish can run inside build before there is a value to replace; build's own co_return then
    // supplies the first revision.
    if (state().hasValue())
        setData(++m_revision);
}

} // namespace orvane::botconfig

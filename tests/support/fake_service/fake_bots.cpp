/*
 * Keeps the bots of the fake service's spaces and the interactions they raise, as JSON objects
 * that callers edit in place. fakeBots ties one FakeBots to a service, created on first use and
 * dropped when the service is destroyed. addInteraction stores a pending item and starts a
 * one-shot timer for it; that timer or a caller then settles it through finish, which stamps the
 * status, drops the timer and sends the event through publishTo. The references and pointers
 * handed out lead into lists, so fetch them again after something was added.
 */
#include "support/fake_service/fake_bots.h"

#include "core/time/iso8601.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QObject>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::registryOf;
using fake_helpers::textOf;

// Cuts the clock's time to whole microseconds before it is written as text; any finer part is
// dropped, not rounded.
std::string iso(Clock::TimePoint t)
{
    return toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(t));
}

} // namespace

// The expiry callbacks hold `this`, so the timers have to go with the object; m_expiries owns them
// and releases them here.
FakeBots::~FakeBots() = default;

// Bots and interactions draw on the same counter, so numbers are unique across both but have gaps
// within one kind: a bot, an interaction and a bot in turn become bot-1, bi-2 and bot-3.
QString FakeBots::newBotId()
{
    return QStringLiteral("bot-%1").arg(m_nextId++);
}

// Builds a complete wire object from defaults and lays `patch` over it. Neither the space nor the
// bot's account is looked up, and a second bot with the same botUserId is accepted. tokenPrefix
// takes the first six characters of the account id, so "bot_duty" gives "ovb_bot_du".
boost::json::object &FakeBots::addBot(const QString &orvaneId, const QString &botUserId, const QString &name,
                                      const QString &bridgeMode, const boost::json::object &patch)
{
    const std::string now = iso(Clock::instance().now());
    boost::json::object b{{"id", newBotId().toStdString()},
                          {"orvaneId", orvaneId.toStdString()},
                          {"botUserId", botUserId.toStdString()},
                          {"name", name.toStdString()},
                          {"description", ""},
                          {"avatarPreset", nullptr},
                          {"status", "ACTIVE"},
                          {"bridgeMode", bridgeMode.toStdString()},
                          {"duties", boost::json::array{}},
                          {"dutyConfigs", boost::json::object{}},
                          {"personaPrompt", ""},
                          {"scopes", boost::json::array{"chat:read", "chat:send"}},
                          {"toolCategories", boost::json::array{"chat"}},
                          {"autoCompactThreshold", 0.4},
                          {"tokenPrefix", "ovb_" + botUserId.left(6).toStdString()},
                          {"online", false},
                          {"contextEpoch", 1},
                          {"createdBy", "system"},
                          {"createdAt", now},
                          {"updatedAt", now}};
    // Members are replaced whole, not merged: a patch with "dutyConfigs" must carry the full
    // object. Keys without a default, such as "byok", are simply added.
    for (const auto &kv : patch)
        b[kv.key()] = kv.value();
    m_bots[orvaneId].append(std::move(b));
    // The reference leads into the space's list and holds until that list next changes.
    return m_bots[orvaneId].last();
}

// Finds a bot by its "id" member, not by its account id, and within the given space alone. Null
// when there is none; asking about an unknown space leaves an empty list behind for it.
boost::json::object *FakeBots::bot(const QString &orvaneId, const QString &botId)
{
    for (boost::json::object &b : m_bots[orvaneId]) {
        if (textOf(b, "id") == botId)
            return &b;
    }
    return nullptr;
}

// Creates a PENDING interaction with a sample payload that fits `kind`, and arms its expiry. With
// the default of 300000 ms, expiresAt lies five minutes after createdAt, as both come from the
// same reading of the clock.
boost::json::object &FakeBots::addInteraction(const QString &kind, const QString &userId, const QString &orvaneId,
                                              const QString &conversationId, qint64 expiresInMs, bool publish)
{
    const QString id = QStringLiteral("bi-%1").arg(m_nextId++);
    const Clock::TimePoint now = Clock::instance().now();
    boost::json::object payload;
    QString title;
    if (kind == QLatin1String("APPROVAL")) {
        title = QStringLiteral("运行测试");
        payload = {{"category", "command"},     {"toolName", "Bash"},  {"engine", "codex"},
                   {"summary", "运行单元测试"}, {"cwd", "/work/demo"}, {"command", "ctest --output-on-failure"},
                   {"allowSessionOption", true}};
    } else if (kind == QLatin1String("QUESTION")) {
        title = QStringLiteral("选择部署环境");
        payload = {{"engine", "claude"},
                   {"questions", boost::json::array{boost::json::object{
                                     {"id", "env"},
                                     {"question", "部署到哪个环境？"},
                                     {"options", boost::json::array{boost::json::object{{"label", "预发"}},
                                                                    boost::json::object{{"label", "生产"}}}}}}}};
    } else {
        // A kind other than the two above gets the plan payload, while the item still carries the
        // kind's own text.
        title = QStringLiteral("重构计划");
        payload = {{"summary", "分三步重构"}, {"planMarkdown", "1. 拆分模块\n2. 补测试\n3. 合并"}};
    }
    // The raising bot is fixed here and not taken from m_bots. A test that also needs the bot
    // itself must add one with the id "bot-duty" through addBot's patch, since newBotId gives ids
    // like bot-1.
    boost::json::object item{{"id", id.toStdString()},
                             {"orvaneId", orvaneId.toStdString()},
                             {"botId", "bot-duty"},
                             {"botUserId", "bot_duty"},
                             {"botName", "值班助手"},
                             {"targetUserId", userId.toStdString()},
                             {"conversationId", conversationId.toStdString()},
                             {"kind", kind.toStdString()},
                             {"status", "PENDING"},
                             {"title", title.toStdString()},
                             {"payload", payload},
                             {"expiresAt", iso(now + std::chrono::milliseconds(expiresInMs))},
                             {"createdAt", iso(now)},
                             {"resolvedAt", nullptr}};
    // Stored before the timer starts, because the expiry callback finds the item by id in this
    // list. `item` stays as a separate copy for the event below.
    m_interactions.append(item);
    // The callback captures the id and not a pointer, as the list may have moved by the time it
    // fires. Checking for PENDING leaves an interaction that was settled by other means as it is.
    std::unique_ptr<ClockTimer> timer = singleShot(expiresInMs, [this, id] {
        if (const auto *i = interaction(id); i && textOf(*i, "status") == QLatin1String("PENDING"))
            finish(id, QStringLiteral("EXPIRED"), "bot_interaction_expired");
    });
    // QHash copies its values, which a unique_ptr does not allow, so the timer moves into a
    // shared_ptr.
    m_expiries.insert(id, std::shared_ptr<ClockTimer>(std::move(timer)));
    if (publish)
        publishTo(userId, {{"kind", "bot_interaction_created"}, {"interaction", item}});
    return m_interactions.last();
}

// Null for an unknown id. The pointer holds until the next addInteraction, which may move the
// list.
boost::json::object *FakeBots::interaction(const QString &id)
{
    for (boost::json::object &i : m_interactions) {
        if (textOf(i, "id") == id)
            return &i;
    }
    return nullptr;
}

// Settles without looking at the present status: a second call would overwrite the first result
// and publish again. A caller that may come late has to check for PENDING first, as the expiry
// callback does. An unknown id does nothing.
void FakeBots::finish(const QString &id, const QString &status, const char *eventKind)
{
    boost::json::object *i = interaction(id);
    if (!i)
        return;
    (*i)["status"] = status.toStdString();
    (*i)["resolvedAt"] = iso(Clock::instance().now());
    // Dropping the timer ends the expiry of an interaction that was answered in time.
    m_expiries.remove(id);
    publishTo(textOf(*i, "targetUserId"), {{"kind", eventKind}, {"interaction", *i}});
}

// Sends to every open connection of the user, so several sessions of one account all get the
// frame.
void FakeBots::publishTo(const QString &userId, const boost::json::object &frame)
{
    FakeRealtime &realtime = m_service.realtime();
    for (const FakeRealtimeConnection &c : realtime.connections()) {
        // A connection without a user id belongs to no account and receives the frames of all
        // users.
        if (c.open && (c.userId.isEmpty() || c.userId == userId))
            realtime.sendTo(c.id, frame);
    }
}

// Searches all spaces for the bot's account and answers from the first match. The result is built
// anew on each call, so later edits of the bot or of the viewer's role show up.
std::optional<boost::json::object> FakeBots::cardInfo(const QString &botUserId, const QString &viewerId)
{
    for (auto it = m_bots.begin(); it != m_bots.end(); ++it) {
        for (const boost::json::object &b : it.value()) {
            if (textOf(b, "botUserId") != botUserId)
                continue;
            // Stays false, with an empty space name, when the store no longer has the space or the
            // viewer is not a member.
            bool canManage = false;
            QString spaceName;
            if (FakeSpace *space = m_service.store().space(it.key())) {
                spaceName = space->name;
                for (const FakeMember &m : space->members) {
                    if (m.userId == viewerId)
                        canManage = m.role == QLatin1String("OWNER") || m.role == QLatin1String("ADMIN");
                }
            }
            // A patch may have removed this member or given it another type; anything but a JSON
            // true counts as offline.
            const auto *online = b.if_contains("online");
            return boost::json::object{{"botId", textOf(b, "id").toStdString()},
                                       {"orvaneId", it.key().toStdString()},
                                       {"orvaneName", spaceName.toStdString()},
                                       {"description", textOf(b, "description").toStdString()},
                                       {"status", textOf(b, "status").toStdString()},
                                       {"online", online && online->is_bool() && online->as_bool()},
                                       {"canManage", canManage},
                                       {"bridgeMode", textOf(b, "bridgeMode").toStdString()}};
        }
    }
    return std::nullopt;
}

// The connection to `destroyed` is made once, together with the entry. Without it a later service
// at the same address would inherit these bots.
FakeBots &fakeBots(FakeService &service)
{
    auto &map = registryOf<FakeBots>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeBots>(service));
        // Used purely as a map key. When `destroyed` is emitted the FakeService part is already
        // gone, so the lambda must not call into it.
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeBots>().remove(key); });
    }
    return *it.value();
}

// Gives two bots to each space the demo user belongs to, so the spaces must be in the store before
// this runs. Calling it again would add a second pair.
void seedDemoBots(FakeService &service, const QString &demoUserId)
{
    FakeBots &bots = fakeBots(service);
    for (FakeSpace *space : service.store().spacesOf(demoUserId)) {
        const std::string now = iso(Clock::instance().now());
        // The "byok" and "runtimeMetrics" members have no default in addBot; they exist on this
        // bot because the patch adds them.
        bots.addBot(space->id, QStringLiteral("bot_duty"), QStringLiteral("值班助手"), QStringLiteral("HOSTED_BYOK"),
                    {{"description", "大厅值班，回答常见问题"},
                     {"online", true},
                     {"byok",
                      {{"enabled", true},
                       {"provider", "deepseek"},
                       {"baseUrl", "https://api.deepseek.com/anthropic"},
                       {"model", "deepseek-chat"},
                       {"apiKeyMask", "sk-****abcd"},
                       {"systemPrompt", "你是岚驿的值班助手。"},
                       {"triggerOnMention", true},
                       {"triggerOnTaskAssigned", false},
                       {"maxSteps", 8},
                       {"reasoningEffort", "low"},
                       {"updatedAt", now}}},
                     {"runtimeMetrics",
                      {{"contextUsedTokens", 12345},
                       {"contextWindowTokens", 128000},
                       {"compactionThresholdRatio", 0.5},
                       {"lastCacheHitRatio", 0.62},
                       {"cumulativeCacheHitRatio", 0.48},
                       {"turnCount", 14}}}});
        bots.addBot(space->id, QStringLiteral("bot_relay"), QStringLiteral("外部中继"), QStringLiteral("EXTERNAL"),
                    {{"description", "用令牌从外部接入"}});
    }
}

} // namespace orvane::test

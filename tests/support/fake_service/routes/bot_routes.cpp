// The bots of a space and the bot interactions of the signed-in user.
// Refusals answer with the service's codes: ORVANE_NOT_FOUND, BOT_NOT_FOUND,
// BOT_INTERACTION_NOT_FOUND, BOT_INTERACTION_ALREADY_FINALIZED,
// BOT_INTERACTION_EXPIRED and VALIDATION_FAILED.
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include "core/time/iso8601.h"

namespace orvane::test {

using namespace routes;

namespace {

// A missing space and one the user is no member of give the same 404. The caller has to resolve
// the signed-in user first, since membership is checked against that id.
FakeSpace &requireSpace(FakeService &s, const FakeRequest &r, const QString &userId)
{
    FakeSpace *space = s.store().space(param(r, "orvaneId"));
    if (!space || !space->member(userId))
        throw s.error(404, QStringLiteral("ORVANE_NOT_FOUND"), QStringLiteral("岚驿不存在"));
    return *space;
}

// Returns the fake's own record, so what a handler writes through the reference shows up in later
// requests.
boost::json::object &requireBot(FakeService &s, const FakeRequest &r)
{
    boost::json::object *b = fakeBots(s).bot(param(r, "orvaneId"), param(r, "botId"));
    if (!b)
        throw s.error(404, QStringLiteral("BOT_NOT_FOUND"), QStringLiteral("Bot 不存在"));
    return *b;
}

// Empty for a user who is no member, which then compares unequal to OWNER.
QString role(FakeSpace &space, const QString &userId)
{
    const FakeMember *m = space.member(userId);
    return m ? m->role : QString();
}

// Builds the items and the two bridge flags in one pass. Each bot must have a bridgeMode, since
// at() throws on a missing member. One LOCAL_BRIDGE bot and one EXTERNAL bot give
// hasLocalBridgeBot true and hasLocalDirectBot false.
boost::json::object listJson(FakeService &s, FakeSpace &space, const QString &userId)
{
    boost::json::array items;
    bool bridge = false, direct = false;
    for (const boost::json::object &b : fakeBots(s).botsOf(space.id)) {
        items.push_back(b);
        bridge = bridge || b.at("bridgeMode") == "LOCAL_BRIDGE";
        direct = direct || b.at("bridgeMode") == "LOCAL_DIRECT";
    }
    const QString myRole = role(space, userId);
    return {{"orvaneSandboxEnabled", false},
            {"byokSupported", true},
            {"hasLocalBridgeBot", bridge},
            {"hasLocalDirectBot", direct},
            {"canCreateLocalBridgeBot", myRole == QLatin1String("OWNER")},
            {"myRole", u8(myRole)},
            {"items", items}};
}

// Cuts the clock's time to whole microseconds, so 1.2345678 s is written as 1.234567 s.
void touch(boost::json::object &bot)
{
    bot["updatedAt"] = toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
}

// Shared by creation and token rotation. The token depends on the bot id alone, so both hand out
// the same text for the same bot.
boost::json::object createdJson(const boost::json::object &bot)
{
    return {
        {"token", "ovb_secret_" + std::string(bot.at("id").as_string())}, {"item", bot}, {"provisionedOnHost", false}};
}

// The handlers resolve the user, then the space, then the bot where the path names one. A wrong
// space is therefore answered with ORVANE_NOT_FOUND even if the bot id is wrong too.
void installBots(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/orvanes/{orvaneId}/bots"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        return s->ok(listJson(*s, requireSpace(*s, r, me.id), me.id));
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSpace &space = requireSpace(*s, r, me.id);
        const boost::json::object body = s->requireJsonObject(r);
        // A missing name, one that is not a string and an empty one all get the same refusal.
        const auto *name = body.if_contains("name");
        if (!name || !name->is_string() || name->get_string().empty())
            throw invalid(*s, "name", "must be a non-empty string");
        const QString userId = QStringLiteral("botu-%1").arg(fakeBots(*s).botsOf(space.id).size() + 1);
        boost::json::object patch = body;
        // Overwrites a createdBy from the body with the signed-in account.
        patch["createdBy"] = u8(me.id);
        boost::json::object &bot = fakeBots(*s).addBot(space.id, userId, QString::fromUtf8(name->get_string().data()),
                                                       body.contains("bridgeMode")
                                                           ? QString::fromUtf8(body.at("bridgeMode").as_string().data())
                                                           : QStringLiteral("EXTERNAL"),
                                                       patch);
        return s->ok(createdJson(bot), 201);
    });
    service.on("PATCH", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        boost::json::object &bot = requireBot(*s, r);
        // A shallow merge: each member sent replaces the stored one whole, nested objects
        // included, and members not sent stay. A null is stored as null and does not remove the
        // member.
        for (const auto &kv : s->requireJsonObject(r))
            bot[kv.key()] = kv.value();
        // Comes after the merge so that an updatedAt in the body is overwritten.
        touch(bot);
        return s->ok(bot);
    });
    service.on("DELETE", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        // A copy on purpose: removeIf below destroys the stored record, and both the comparison
        // and the answer still need its members.
        boost::json::object bot = requireBot(*s, r);
        auto &list = fakeBots(*s).botsOf(param(r, "orvaneId"));
        list.removeIf([&](const boost::json::object &b) { return b.at("id") == bot.at("id"); });
        // Only the answer carries REMOVED. The record itself has already left the list.
        bot["status"] = "REMOVED";
        return s->ok(boost::json::object{{"item", bot}});
    });
    for (const char *action : {"rotate-token", "reset-context"}) {
        // Captured by value, so each of the two handlers keeps its own action after the loop has
        // ended.
        const QString a = QString::fromLatin1(action);
        service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/") + a, [s, a](const FakeRequest &r) {
            const FakeAccount &me = s->requireUser(r);
            requireSpace(*s, r, me.id);
            boost::json::object &bot = requireBot(*s, r);
            touch(bot);
            if (a == QLatin1String("rotate-token"))
                return s->ok(createdJson(bot));
            // Reset counts the epoch up by one, for example from 4 to 5, and drops the metrics of
            // the old context. The bot must already have a numeric contextEpoch. Erasing absent
            // metrics does nothing.
            bot["contextEpoch"] = bot.at("contextEpoch").to_number<std::int64_t>() + 1;
            bot.erase("runtimeMetrics");
            return s->ok(bot);
        });
    }
    service.on("PUT", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/byok"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        boost::json::object &bot = requireBot(*s, r);
        boost::json::object config = s->requireJsonObject(r);
        const auto *key = config.if_contains("apiKey");
        // The mask shows the last four characters: a key of ten is cut at index 6. The max keeps
        // the unsigned subtraction from wrapping, so a key of three starts at 0 and appears whole
        // after the stars. The right side is evaluated first, so key is read before the new member
        // can move config's storage.
        config["apiKeyMask"] =
            key && key->is_string()
                ? "sk-****" + std::string(key->as_string()).substr(std::max<size_t>(4, key->as_string().size()) - 4)
                : "sk-****";
        // Drops the plain key before config is stored, so neither the record nor the answer
        // contains it.
        config.erase("apiKey");
        // Runs before the next line so that the config and the bot carry the same updatedAt.
        touch(bot);
        config["updatedAt"] = bot.at("updatedAt");
        // Replaces an earlier config whole. Members missing from the new body are not carried
        // over.
        bot["byok"] = config;
        return s->ok(bot);
    });
    service.on("DELETE", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/byok"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        boost::json::object &bot = requireBot(*s, r);
        // Erasing an absent config does nothing, so a repeated delete succeeds as well and only
        // moves updatedAt.
        bot.erase("byok");
        touch(bot);
        return s->ok(bot);
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots/byok/test"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        const boost::json::object body = s->requireJsonObject(r);
        // Presence alone decides: an apiKey or botId of null still gives ok true, and the bot is
        // not looked up. The model is echoed, or null if none was sent.
        return s->ok(boost::json::object{{"ok", body.contains("apiKey") || body.contains("botId")},
                                         {"model", body.contains("model") ? body.at("model") : nullptr},
                                         {"latencyMs", 120},
                                         {"message", nullptr}});
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots/byok/models"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        // A fixed answer that does not read the body. The two models differ in their optional
        // members: the first has only contextWindow, the second only displayName.
        return s->ok(boost::json::object{
            {"ok", true},
            {"models", boost::json::array{boost::json::object{{"id", "deepseek-chat"}, {"contextWindow", 128000}},
                                          boost::json::object{{"id", "deepseek-reasoner"}, {"displayName", "推理"}}}},
            {"message", nullptr}});
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/avatar"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        requireBot(*s, r);
        // The ticket is the same for each bot, and the bot stays unchanged until the complete
        // route below. The x-n header is a JSON number next to a string one.
        return s->ok(boost::json::object{
            {"avatarId", "av-1"},
            {"upload",
             {{"url", "/api/v1/uploads/bot-avatar/av-1"}, {"headers", {{"content-type", "image/png"}, {"x-n", 3}}}}}});
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/avatar/{avatarId}/complete"),
               [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   requireSpace(*s, r, me.id);
                   boost::json::object &bot = requireBot(*s, r);
                   // The id comes from the path, so av-1 is stored as image:av-1.
                   bot["avatarPreset"] = "image:" + u8(param(r, "avatarId"));
                   touch(bot);
                   return s->ok(bot);
               });
    service.on("DELETE", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/avatar"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        requireSpace(*s, r, me.id);
        boost::json::object &bot = requireBot(*s, r);
        // Set to null and not erased, so the member stays in the answer.
        bot["avatarPreset"] = nullptr;
        touch(bot);
        return s->ok(bot);
    });
}

// Pending interactions aimed at one user, in stored order. Without an orvaneId those of all spaces
// are returned.
boost::json::array pendingOf(FakeService &s, const QString &userId, const std::optional<QString> &orvaneId)
{
    boost::json::array items;
    for (const boost::json::object &i : fakeBots(s).interactions()) {
        if (i.at("targetUserId") != u8(userId).c_str() || i.at("status") != "PENDING")
            continue;
        if (orvaneId && i.at("orvaneId") != u8(*orvaneId).c_str())
            continue;
        items.push_back(i);
    }
    return items;
}

void installInteractions(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/orvanes/{orvaneId}/bot-interactions"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSpace &space = requireSpace(*s, r, me.id);
        return s->ok(boost::json::object{{"items", pendingOf(*s, me.id, space.id)}});
    });
    service.on("GET", QStringLiteral("/bot-interactions/pending"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        return s->ok(boost::json::object{{"items", pendingOf(*s, me.id, std::nullopt)}});
    });
    // No space is involved here: the right to answer comes from targetUserId alone. An interaction
    // aimed at someone else gets the same 404 as an unknown one.
    service.on("POST", QStringLiteral("/bot-interactions/{id}/respond"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeBots &bots = fakeBots(*s);
        const QString id = param(r, "id");
        boost::json::object *i = bots.interaction(id);
        if (!i || i->at("targetUserId") != u8(me.id).c_str())
            throw s->error(404, QStringLiteral("BOT_INTERACTION_NOT_FOUND"), QStringLiteral("该请求不存在"));
        const boost::json::object body = s->requireJsonObject(r);
        const QString key = QString::fromLatin1(r.header("idempotency-key"));
        // Must come before the status checks. The first answer leaves the interaction finished, so
        // a repeat with the same key would otherwise be refused with 409. An empty key matches
        // nothing, and the new body is not compared with the old.
        for (const FakeBots::Answer &a : bots.answers()) {
            if (a.interactionId == id && a.key == key && !key.isEmpty())
                return s->ok(*i); // the same answer again
        }
        // Tested before the general case below, which would also catch EXPIRED and give it the
        // wrong code.
        if (i->at("status") == "EXPIRED")
            throw s->error(409, QStringLiteral("BOT_INTERACTION_EXPIRED"), QStringLiteral("该请求已超时"));
        if (i->at("status") != "PENDING")
            throw s->error(409, QStringLiteral("BOT_INTERACTION_ALREADY_FINALIZED"), QStringLiteral("该请求已处理"));
        const auto *response = body.if_contains("response");
        if (!response || !response->is_object())
            throw invalid(*s, "response", "must be an object");
        // Recorded only once the response has passed its check, so a refused answer is not
        // replayed later.
        bots.answers().append({id, key, body});
        (*i)["response"] = *response;
        // The response is already on the interaction when it is finished. The next line looks it
        // up again, so the answer shows the state after this call.
        bots.finish(id, QStringLiteral("RESOLVED"), "bot_interaction_resolved");
        return s->ok(*bots.interaction(id));
    });
}

} // namespace

void installBotRoutes(FakeService &service)
{
    installBots(service);
    installInteractions(service);
}

} // namespace orvane::test

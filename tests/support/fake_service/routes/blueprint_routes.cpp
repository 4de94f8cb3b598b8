// Blueprints of a space and the user's blueprint favourites.
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

FakeResponse blueprintNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("BLUEPRINT_NOT_FOUND"), QStringLiteral("Blueprint not found"));
}

// Throws the same 404 for an unknown id, a blueprint whose space is gone and a user outside that
// space, so an outsider cannot tell that the blueprint exists. The reference points into the
// store; callers change the stored blueprint through it.
FakeBlueprint &requireBlueprint(FakeService &s, const QString &id, const QString &userId)
{
    FakeBlueprint *b = s.store().blueprint(id);
    if (!b)
        throw blueprintNotFound(s);
    // The route carries only the blueprint's id, so membership is tested in the space the
    // blueprint itself names.
    FakeSpace *space = s.store().space(b->orvaneId);
    if (!space || !space->member(userId))
        throw blueprintNotFound(s);
    return *b;
}

// What the service refuses in a blueprint's items: an unknown kind, a blank
// text, a repeated key, and dependencies on an unknown item, across kinds,
// from a final confirmation, or in a cycle. (Stored blueprints may lack an
// action or a final item; the pages tell so.)
void validateItems(FakeService &s, const QList<FakeBlueprintItem> &items)
{
    // The lambda only builds the answer; each check throws what it returns, so the first broken
    // rule ends the validation.
    const auto invalid = [&s](const QString &why) { return s.error(400, QStringLiteral("BLUEPRINT_INVALID"), why); };
    // Holds pointers into the caller's list, which stays unchanged for the whole of this function.
    QHash<QString, const FakeBlueprintItem *> byKey;
    for (const FakeBlueprintItem &item : items) {
        if (item.kind != QLatin1String("PRECONDITION") && item.kind != QLatin1String("ACTION") &&
            item.kind != QLatin1String("FINAL_CONFIRMATION"))
            throw invalid(QStringLiteral("unknown item kind"));
        if (item.text.trimmed().isEmpty())
            throw invalid(QStringLiteral("item text is empty"));
        if (item.key.isEmpty() || byKey.contains(item.key))
            throw invalid(QStringLiteral("item keys must be unique"));
        byKey.insert(item.key, &item);
    }
    // A second pass, once byKey holds every item, so that an item may depend on one listed after
    // it.
    for (const FakeBlueprintItem &item : items) {
        for (const QString &dep : item.dependsOn) {
            const FakeBlueprintItem *other = byKey.value(dep);
            // The null test has to come first, as the kind is read through the pointer. A final
            // confirmation is refused only inside this loop, so one with an empty dependsOn
            // passes.
            if (!other || dep == item.key || other->kind != item.kind ||
                item.kind == QLatin1String("FINAL_CONFIRMATION"))
                throw invalid(QStringLiteral("dependsOn names an item it cannot wait for"));
        }
    }
    // Cycles: an iterative depth-first walk, each item finished once.
    QHash<QString, int> state; // 1 on the path, 2 done
    // Every item is tried as a start, since a cycle need not be reachable from the first one.
    // Items finished in an earlier walk are skipped, which keeps each one to a single visit.
    for (const FakeBlueprintItem &start : items) {
        if (state.value(start.key) == 2)
            continue;
        // Each entry is a key on the current path and the index of its next dependency to look at.
        QList<QPair<QString, int>> stack{{start.key, 0}};
        state.insert(start.key, 1);
        while (!stack.isEmpty()) {
            // These are references into the top entry, so next++ below moves the stored index on.
            // They must not be used after the append further down, which can move the entries.
            auto &[key, next] = stack.last();
            // The lookup cannot give null here: the pass above refused each dependency that names
            // no item.
            const QStringList &deps = byKey.value(key)->dependsOn;
            if (next >= deps.size()) {
                // The item is marked done before its entry goes, because key refers to that entry.
                state.insert(key, 2);
                stack.removeLast();
                continue;
            }
            const QString dep = deps[next++];
            const int seen = state.value(dep);
            // Meeting an item still on the path closes a cycle: with A waiting for B and B for A,
            // the walk from A pushes B, finds A in state 1 and throws. If B and C both wait for D,
            // the second meeting finds D in state 2 and passes.
            if (seen == 1)
                throw invalid(QStringLiteral("dependencies form a cycle"));
            if (seen == 0) {
                state.insert(dep, 1);
                stack.append({dep, 0});
            }
        }
    }
}

// Reads and validates the whole item list for both create and edit. It throws on the first
// problem, so a returned list has passed validateItems and can be stored as it is.
QList<FakeBlueprintItem> blueprintItemsOf(FakeService &s, const Body &body)
{
    const auto *items = body.object().if_contains("items");
    if (!items || !items->is_array())
        throw s.error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("items must be a list"));
    QList<FakeBlueprintItem> out;
    int n = 0;
    for (const auto &v : items->get_array()) {
        if (!v.is_object())
            throw s.error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("item must be an object"));
        const auto &o = v.get_object();
        FakeBlueprintItem item;
        const auto *key = o.if_contains("key");
        // The counter moves only for items without a key: a list of none, "x", none gets k1, x,
        // k2. A made key that equals a given one, such as an explicit "k1" in the same list, is
        // refused as a repeat by validateItems.
        item.key = key ? utf8Text(*key) : QStringLiteral("k%1").arg(++n);
        // A missing kind becomes an empty text here and is refused as unknown by validateItems.
        item.kind = o.contains("kind") ? utf8Text(o.at("kind")) : QString();
        const auto *content = o.if_contains("content");
        if (!content || !content->is_object() || !content->get_object().contains("text"))
            throw s.error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("item content is missing"));
        item.text = utf8Text(content->get_object().at("text"));
        // Title, attachments and dependsOn are optional, and a value of the wrong type counts as
        // absent; only the text is demanded.
        if (const auto *t = content->get_object().if_contains("title"); t && t->is_string())
            item.title = utf8Text(*t);
        if (const auto *a = content->get_object().if_contains("attachments"); a && a->is_array()) {
            for (const auto &e : a->get_array())
                item.attachments.append(utf8Text(e));
        }
        if (const auto *d = o.if_contains("dependsOn"); d && d->is_array()) {
            for (const auto &e : d->get_array())
                item.dependsOn.append(utf8Text(e));
        }
        out.append(item);
    }
    validateItems(s, out);
    return out;
}

// The author may edit without being a manager, and managers may edit what others wrote. Routes
// call requireBlueprint first, so an author who has left the space gets a 404 before this is
// asked.
bool canEditBlueprint(FakeService &s, const FakeBlueprint &b, const QString &userId)
{
    FakeSpace *space = s.store().space(b.orvaneId);
    FakeMember *m = space ? space->member(userId) : nullptr;
    return b.authorId == userId || (m && isManager(m->role));
}

// Creates repeated with the same idempotency key by the same user name what
// the first one made, which the route answers again instead of a second one.
struct CreateKeys {
    QHash<QString, QString> idByKey; // user id + "\n" + key -> id

    // The user id is part of the key, so two users sending the same header value do not get each
    // other's results. Without the header the result is empty, which stands for no key.
    static QString keyOf(const FakeRequest &r, const QString &userId)
    {
        const QByteArray key = r.header("idempotency-key");
        return key.isEmpty() ? QString() : userId + QLatin1Char('\n') + QString::fromUtf8(key);
    }
    QString made(const FakeRequest &r, const QString &userId) const { return idByKey.value(keyOf(r, userId)); }
    void remember(const FakeRequest &r, const QString &userId, const QString &id)
    {
        // Creates without a key are not recorded. Stored under the empty key, the first of them
        // would be answered to every later create that sends no header.
        const QString key = keyOf(r, userId);
        if (!key.isEmpty())
            idByKey.insert(key, id);
    }
};

} // namespace

void installBlueprintRoutes(FakeService &service)
{
    FakeService *s = &service;
    // Shared by the copies of the handler and made anew for each install, so two services do not
    // see each other's keys.
    auto createKeys = std::make_shared<CreateKeys>();

    service.on("GET", QStringLiteral("/orvanes/{id}/blueprints"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        requireMembership(*s, param(r, "id"), user.id);
        boost::json::array out;
        for (const FakeBlueprint &b : s->store().blueprints()) {
            if (b.orvaneId == param(r, "id"))
                out.emplace_back(s->store().blueprintSummaryJson(b, user.id));
        }
        return s->ok(out);
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/blueprints"), [s, createKeys](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // A repeat is answered before its body is read, so a different body under the same key
        // changes nothing. The lookup goes through the store: if the first blueprint has been
        // deleted since, the request carries on and makes a new one.
        if (const FakeBlueprint *first = s->store().blueprint(createKeys->made(r, user.id)))
            return s->ok(s->store().blueprintJson(*first, user.id), 201);
        const Body body(*s, r);
        // The blueprint is built in a local and appended only after the checks below, so a refused
        // request leaves nothing in the list.
        FakeBlueprint b;
        b.id = s->store().newId("bp");
        b.orvaneId = space->id;
        b.title = body.text("title").trimmed();
        if (b.title.isEmpty())
            throw s->error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("title is empty"));
        b.description = body.optionalText("description").value_or(QString());
        b.items = blueprintItemsOf(*s, body);
        // A copy names a source the user can see.
        if (const auto source = body.optionalText("copyFromBlueprintId"))
            (void)requireBlueprint(*s, *source, user.id);
        b.authorId = user.id;
        b.createdAt = b.updatedAt = Clock::instance().now();
        s->store().blueprints().append(b);
        // Remembered only once the blueprint is stored, so a refused create can be repeated with
        // the same key and a corrected body.
        createKeys->remember(r, user.id, b.id);
        s->store().publishSpaceChange(*space, QStringLiteral("blueprints"));
        return s->ok(s->store().blueprintJson(b, user.id), 201);
    });

    service.on("GET", QStringLiteral("/blueprints/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(s->store().blueprintJson(requireBlueprint(*s, param(r, "id"), user.id), user.id));
    });

    service.on("PUT", QStringLiteral("/blueprints/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeBlueprint &b = requireBlueprint(*s, param(r, "id"), user.id);
        if (!canEditBlueprint(*s, b, user.id))
            throw s->error(403, QStringLiteral("BLUEPRINT_EDIT_FORBIDDEN"), QStringLiteral("Not allowed"));
        const Body body(*s, r);
        // Guards against lost edits: if two users both read version 3, the first save makes it 4
        // and the second, still expecting 3, gets the 409 and has to reload.
        if (body.integer("expectedVersion") != b.version)
            throw s->error(409, QStringLiteral("BLUEPRINT_VERSION_CONFLICT"), QStringLiteral("Blueprint changed"));
        const QString title = body.text("title").trimmed();
        if (title.isEmpty())
            throw s->error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("title is empty"));
        // Title and items are read and checked before the first assignment, so refusing either of
        // them leaves the stored blueprint as it was.
        QList<FakeBlueprintItem> items = blueprintItemsOf(*s, body);
        b.title = title;
        // The PUT replaces the whole blueprint: a body without a description clears the stored
        // one.
        b.description = body.optionalText("description").value_or(QString());
        b.items = std::move(items);
        b.version += 1;
        b.updatedAt = Clock::instance().now();
        if (FakeSpace *space = s->store().space(b.orvaneId))
            s->store().publishSpaceChange(*space, QStringLiteral("blueprints"));
        return s->ok(s->store().blueprintJson(b, user.id));
    });

    service.on("DELETE", QStringLiteral("/blueprints/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeBlueprint &b = requireBlueprint(*s, param(r, "id"), user.id);
        if (!canEditBlueprint(*s, b, user.id))
            throw s->error(403, QStringLiteral("BLUEPRINT_EDIT_FORBIDDEN"), QStringLiteral("Not allowed"));
        // Both ids are copied because b refers to an element of the list that removeIf is about to
        // drop, and they are needed after that.
        const QString id = b.id;
        const QString orvaneId = b.orvaneId;
        s->store().blueprints().removeIf([&](const FakeBlueprint &x) { return x.id == id; });
        // Goes through the lists of all users, not just the caller's, so that nobody keeps the id
        // of a deleted blueprint.
        for (QStringList &favorites : s->store().favorites())
            favorites.removeAll(id);
        if (FakeSpace *space = s->store().space(orvaneId))
            s->store().publishSpaceChange(*space, QStringLiteral("blueprints"));
        return s->noContent();
    });

    service.on("GET", QStringLiteral("/users/me/blueprint-favorites"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        boost::json::array out;
        // Summaries follow the order in which the favourites were added; value() reads without
        // making an entry for a user who has none.
        for (const QString &id : s->store().favorites().value(user.id)) {
            if (const FakeBlueprint *b = s->store().blueprint(id))
                out.emplace_back(s->store().blueprintSummaryJson(*b, user.id));
        }
        return s->ok(out);
    });

    service.on("PUT", QStringLiteral("/users/me/blueprint-favorites/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeBlueprint &b = requireBlueprint(*s, param(r, "id"), user.id);
        // Indexing makes an empty list for a user's first favourite. The contains test keeps a
        // repeated PUT from adding the id twice.
        QStringList &favorites = s->store().favorites()[user.id];
        if (!favorites.contains(b.id))
            favorites.append(b.id);
        boost::json::object out;
        out["favorite"] = true;
        return s->ok(out);
    });

    service.on("DELETE", QStringLiteral("/users/me/blueprint-favorites/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // The blueprint is not looked up, so a favourite can be dropped even when the user no
        // longer sees its blueprint, and removing one that was never set gives the same answer.
        s->store().favorites()[user.id].removeAll(param(r, "id"));
        boost::json::object out;
        out["favorite"] = false;
        return s->ok(out);
    });
}

// Schedules of a space: list, create, change, delete, runs and preview.
void installScheduleRoutes(FakeService &service)
{
    FakeService *s = &service;

    // Checks a schedule rule for both drafts and previews. It returns nothing and throws
    // SCHEDULE_INVALID, so code after a call can count on the ranges below.
    auto validRule = [s](const boost::json::object &rule) {
        const QString type = rule.contains("type") ? utf8Text(rule.at("type")) : QString();
        const QString time = rule.contains("time") ? utf8Text(rule.at("time")) : QString();
        const QStringList parts = time.split(QLatin1Char(':'));
        bool okH = false, okM = false;
        // value() gives an empty text for a missing part, which fails toInt, so "9" is refused
        // without reading past the list. "23:59" and "9:5" pass; "24:00" fails on the hour and
        // "09:30:00" on the number of parts.
        const int h = parts.value(0).toInt(&okH), m = parts.value(1).toInt(&okM);
        bool valid = parts.size() == 2 && okH && okM && h >= 0 && h < 24 && m >= 0 && m < 60;
        auto nonEmpty = [&](const char *key) {
            const auto *v = rule.if_contains(key);
            return v && v->is_array() && !v->get_array().empty();
        };
        // Every listed value in its range: weekdays 1–7, days 1–31 or −1.
        auto allIn = [&](const char *key, int low, int high, bool last) {
            // A missing list passes here, which is why the callers ask nonEmpty first. With the
            // days range, [31, -1] passes and [0] does not.
            const auto *v = rule.if_contains(key);
            if (!v)
                return true;
            if (!v->is_array())
                return false;
            for (const auto &e : v->get_array()) {
                // Only whole JSON numbers count: 1.0 and "1" are both refused.
                if (!e.is_int64())
                    return false;
                const auto n = e.get_int64();
                if (!((n >= low && n <= high) || (last && n == -1)))
                    return false;
            }
            return true;
        };
        auto intIn = [&](const char *key, int low, int high, bool last) {
            const auto *v = rule.if_contains(key);
            // Unlike allIn, a missing value fails here, so nth and weekday need no separate
            // presence test.
            if (!v || !v->is_int64())
                return false;
            const auto n = v->get_int64();
            return (n >= low && n <= high) || (last && n == -1);
        };
        // Each type adds its own members to the time check. DAILY needs nothing beyond the time,
        // and a missing or unknown type ends in the last branch.
        if (type == QLatin1String("WEEKLY"))
            valid = valid && nonEmpty("weekdays") && allIn("weekdays", 1, 7, false);
        else if (type == QLatin1String("MONTHLY_DAY"))
            valid = valid && nonEmpty("days") && allIn("days", 1, 31, true);
        else if (type == QLatin1String("MONTHLY_NTH_WEEKDAY"))
            valid = valid && intIn("nth", 1, 4, true) && intIn("weekday", 1, 7, false);
        else if (type != QLatin1String("DAILY"))
            valid = false;
        if (!valid)
            throw s->error(400, QStringLiteral("SCHEDULE_INVALID"), QStringLiteral("Schedule rule is invalid"));
    };

    // Copies only the members present in the body, so a PATCH keeps the rest. It changes the
    // schedule as it reads and may throw midway, so callers hand it a draft and store that only
    // after it returns.
    auto applyDraft = [s, validRule](FakeSchedule &schedule, const Body &body) {
        if (body.has("timezone") && body.text("timezone") != QLatin1String("Asia/Shanghai"))
            throw s->error(400, QStringLiteral("SCHEDULE_INVALID"), QStringLiteral("Schedules run in Asia/Shanghai"));
        if (body.has("name"))
            schedule.name = body.text("name");
        // A blueprint and a template exclude each other, so setting one clears the other. The
        // template is read later and wins when both are sent; a null template is ignored.
        if (body.has("blueprintId")) {
            schedule.blueprintId = body.optionalText("blueprintId");
            schedule.templateJson.reset();
        }
        if (body.has("template") && !body.isNull("template")) {
            schedule.templateJson = body.objectAt("template");
            schedule.blueprintId.reset();
            boost::json::object &t = *schedule.templateJson;
            if (auto *items = t.if_contains("items"); items && items->is_array()) {
                int order = 0;
                for (auto &item : items->get_array()) {
                    // The position counts all entries, including those that bring their own
                    // sortOrder: none, 7, none becomes 0, 7, 2.
                    if (item.is_object() && !item.get_object().contains("sortOrder"))
                        item.get_object()["sortOrder"] = order;
                    ++order;
                }
            }
        }
        if (body.has("taskTitle"))
            schedule.taskTitle = body.optionalText("taskTitle");
        if (body.has("assigneeIds"))
            schedule.assigneeIds = body.texts("assigneeIds");
        // Any text other than URGENT is stored as NORMAL instead of being refused.
        if (body.has("priority"))
            schedule.priority =
                body.text("priority") == QLatin1String("URGENT") ? QStringLiteral("URGENT") : QStringLiteral("NORMAL");
        if (body.has("allowOtherMembersEdit"))
            schedule.allowOtherMembersEdit = body.flag("allowOtherMembersEdit");
        if (body.has("rule")) {
            const boost::json::object rule = body.objectAt("rule");
            // The rule is checked before it is assigned, so an invalid one never reaches the
            // draft.
            validRule(rule);
            schedule.rule = rule;
        }
        if (body.has("enabled"))
            schedule.enabled = body.flag("enabled");
        // These last checks look at the resulting schedule, not at the body: a PATCH that changes
        // only the name still gets the 404 if the schedule's blueprint has been deleted meanwhile.
        if (schedule.blueprintId && !s->store().blueprint(*schedule.blueprintId))
            throw s->error(404, QStringLiteral("BLUEPRINT_NOT_FOUND"), QStringLiteral("Blueprint not found"));
        if (!schedule.blueprintId && !schedule.templateJson)
            throw s->error(400, QStringLiteral("SCHEDULE_INVALID"),
                           QStringLiteral("A blueprint or a template is needed"));
    };

    // Looks the schedule up by space and schedule id together and returns a reference into the
    // store. Callers check membership first, so an outsider is turned away before learning whether
    // the id exists.
    auto requireSchedule = [s](const FakeRequest &r) -> FakeSchedule & {
        FakeSchedule *schedule = s->store().schedule(param(r, "id"), param(r, "scheduleId"));
        if (!schedule)
            throw s->error(404, QStringLiteral("SCHEDULE_NOT_FOUND"), QStringLiteral("Schedule not found"));
        return *schedule;
    };

    // Schedules are managed by the space's owner and admins only.
    auto requireManage = [s](const FakeMember &member) {
        if (!isManager(member.role))
            throw forbidden(*s);
    };

    service.on("GET", QStringLiteral("/orvanes/{id}/schedules"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        requireMembership(*s, param(r, "id"), user.id);
        boost::json::array out;
        for (const FakeSchedule &schedule : s->store().schedules()) {
            if (schedule.orvaneId == param(r, "id"))
                out.emplace_back(s->store().scheduleJson(schedule, user.id));
        }
        return s->ok(out);
    });

    // Kept apart from the blueprint keys, so one header value can serve for a blueprint and a
    // schedule without mixing up their ids.
    auto createKeys = std::make_shared<CreateKeys>();
    service.on("POST", QStringLiteral("/orvanes/{id}/schedules"),
               [s, applyDraft, requireManage, createKeys](const FakeRequest &r) {
                   const FakeAccount &user = s->requireUser(r);
                   auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
                   requireManage(*member);
                   // Comes before the limit, so repeating the create that filled the space still
                   // gets its schedule back, not a 409.
                   if (const FakeSchedule *first = s->store().schedule(space->id, createKeys->made(r, user.id)))
                       return s->ok(s->store().scheduleJson(*first, user.id), 201);
                   int count = 0;
                   // The comparison adds 1 for each schedule of this space. With 49 there, one
                   // more can be made; with 50 the request is refused.
                   for (const FakeSchedule &x : s->store().schedules())
                       count += x.orvaneId == space->id;
                   if (count >= 50)
                       throw s->error(409, QStringLiteral("SCHEDULE_LIMIT_EXCEEDED"),
                                      QStringLiteral("Too many schedules"));
                   const Body body(*s, r);
                   FakeSchedule schedule;
                   schedule.id = s->store().newId("sch");
                   schedule.orvaneId = space->id;
                   schedule.createdBy = user.id;
                   schedule.createdAt = Clock::instance().now();
                   schedule.name = body.text("name");
                   // applyDraft treats the rule as optional for the sake of PATCH, so a create has
                   // to insist on it here.
                   if (!body.has("rule"))
                       throw s->error(400, QStringLiteral("SCHEDULE_INVALID"), QStringLiteral("rule is missing"));
                   applyDraft(schedule, body);
                   s->store().schedules().append(schedule);
                   createKeys->remember(r, user.id, schedule.id);
                   s->store().publishSpaceChange(*space, QStringLiteral("schedules"));
                   return s->ok(s->store().scheduleJson(schedule, user.id), 201);
               });

    service.on("PATCH", QStringLiteral("/orvanes/{id}/schedules/{scheduleId}"),
               [s, applyDraft, requireSchedule, requireManage](const FakeRequest &r) {
                   const FakeAccount &user = s->requireUser(r);
                   auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
                   FakeSchedule &schedule = requireSchedule(r);
                   requireManage(*member);
                   const Body body(*s, r);
                   if (body.integer("expectedVersion") != schedule.version)
                       throw s->error(409, QStringLiteral("SCHEDULE_VERSION_CONFLICT"),
                                      QStringLiteral("Schedule changed"));
                   // The changes go to a copy, so a draft refused halfway through leaves the
                   // stored schedule and its version untouched.
                   FakeSchedule changed = schedule;
                   applyDraft(changed, body);
                   changed.version += 1;
                   // Looks at the resulting state, so a PATCH that leaves an enabled schedule
                   // enabled also clears the paused reason.
                   if (changed.enabled)
                       changed.pausedReason.reset();
                   schedule = changed;
                   s->store().publishSpaceChange(*space, QStringLiteral("schedules"));
                   return s->ok(s->store().scheduleJson(schedule, user.id));
               });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/schedules/{scheduleId}"),
               [s, requireSchedule, requireManage](const FakeRequest &r) {
                   const FakeAccount &user = s->requireUser(r);
                   auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
                   FakeSchedule &schedule = requireSchedule(r);
                   requireManage(*member);
                   // The id is copied because schedule refers to an element of the list that
                   // removeIf rearranges while comparing.
                   const QString id = schedule.id;
                   s->store().schedules().removeIf([&](const FakeSchedule &x) { return x.id == id; });
                   s->store().publishSpaceChange(*space, QStringLiteral("schedules"));
                   return s->noContent();
               });

    service.on(
        "GET", QStringLiteral("/orvanes/{id}/schedules/{scheduleId}/runs"), [s, requireSchedule](const FakeRequest &r) {
            const FakeAccount &user = s->requireUser(r);
            requireMembership(*s, param(r, "id"), user.id);
            const FakeSchedule &schedule = requireSchedule(r);
            boost::json::array runs;
            for (const FakeScheduleRun &run : schedule.runs) {
                boost::json::object o;
                o["occurrenceAt"] = u8(isoUtc(run.occurrenceAt));
                o["status"] = u8(run.status);
                // Missing values are written as explicit nulls, so every run carries the same four
                // members.
                o["errorCode"] = run.errorCode ? boost::json::value(u8(*run.errorCode)) : boost::json::value(nullptr);
                o["taskId"] = run.taskId ? boost::json::value(u8(*run.taskId)) : boost::json::value(nullptr);
                runs.emplace_back(o);
            }
            boost::json::object out;
            out["runs"] = runs;
            return s->ok(out);
        });

    // Open to each member, not just managers, as it stores nothing. The fixed word in the path
    // does not clash with {scheduleId}, whose routes here use other methods.
    service.on("POST", QStringLiteral("/orvanes/{id}/schedules/preview"), [s, validRule](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        requireMembership(*s, param(r, "id"), user.id);
        const Body body(*s, r);
        if (body.has("timezone") && body.text("timezone") != QLatin1String("Asia/Shanghai"))
            throw s->error(400, QStringLiteral("SCHEDULE_INVALID"), QStringLiteral("Schedules run in Asia/Shanghai"));
        const boost::json::object rule = body.objectAt("rule");
        validRule(rule);
        // Without a count five times are given; a count is pulled into 1 to 20, so 0 gives 1 and
        // 100 gives 20. The narrowing to int below relies on that range.
        const qint64 count = body.has("count") ? std::clamp<qint64>(body.integer("count"), 1, 20) : 5;
        boost::json::array upcoming;
        for (const auto &t : FakeStore::occurrences(rule, Clock::instance().now(), int(count)))
            upcoming.emplace_back(u8(isoUtc(t)));
        boost::json::object out;
        out["upcoming"] = upcoming;
        return s->ok(out);
    });
}

} // namespace orvane::test

// The spaces resource: /orvanes, joining, settings, members, invites, join
// requests, the voice-transcription configuration, and the user's own join
// requests.
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

// Makes a code from a fresh store id: the first two characters are dropped and the rest is padded
// to six with zeros. An id such as "c-12" would give "ORV-000012". Padding does not cut, so a
// longer rest stays whole.
QString inviteCode(FakeStore &store)
{
    return QStringLiteral("ORV-") + store.newId("c").mid(2).rightJustified(6, QLatin1Char('0'));
}

} // namespace

// Registers the routes. Those under /orvanes/{id} first require a signed-in account and its
// membership, then, where needed, a role, and change the space only after that. Refusals are
// thrown as responses. Changes that concern the space or its members are also published through
// the store.
void installOrvaneRoutes(FakeService &service)
{
    FakeService *s = &service;

    service.on("GET", QStringLiteral("/orvanes"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        boost::json::array out;
        // The summary is made for the asking account, so the same space can read differently for
        // two members.
        for (FakeSpace *space : s->store().spacesOf(user.id))
            out.emplace_back(s->store().summaryJson(*space, user.id));
        return s->ok(out);
    });

    service.on("POST", QStringLiteral("/orvanes"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        // Trimmed before both the test and the storing: a name of spaces only is refused, and "
        // Team " is created as "Team".
        const QString name = body.text("name").trimmed();
        if (name.isEmpty())
            throw invalid(*s, "name", "name should not be empty");
        FakeSpace &space = s->store().createSpace(name, user, body.flag("joinApprovalRequired"));
        return s->ok(s->store().detailJson(space, user.id), 201);
    });

    service.on("POST", QStringLiteral("/orvanes/join"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        const QString code = body.text("code").trimmed();
        FakeStore &store = s->store();
        FakeSpace *target = nullptr;
        FakeInvite *invite = nullptr;
        // The code alone has to identify the space, so the invites of all spaces are searched.
        // Case is ignored: "orv-000012" finds "ORV-000012". The loops do not stop at a match, so
        // the last one would win. target and invite are set together, which lets the code below
        // use invite once target is known.
        for (FakeSpace *sp : store.allSpaces()) {
            for (FakeInvite &inv : sp->invites) {
                if (inv.code.compare(code, Qt::CaseInsensitive) == 0) {
                    target = sp;
                    invite = &inv;
                }
            }
        }
        if (!target)
            throw s->error(404, QStringLiteral("ORVANE_INVITE_INVALID"), QStringLiteral("Invite code is invalid"));
        // The moment of expiry itself already counts as expired. This comes before the membership
        // test, so even a member gets the 410 for an old code.
        if (invite->expiresAt <= Clock::instance().now())
            throw s->error(410, QStringLiteral("ORVANE_INVITE_EXPIRED"), QStringLiteral("Invite code expired"));
        boost::json::object out;
        // Joining again is not an error: a member is told the role they already have. Nothing is
        // changed, counted or published.
        if (FakeMember *m = target->member(user.id)) {
            out["status"] = "JOINED";
            out["orvane"] = store.summaryJson(*target, user.id);
            out["role"] = u8(m->role);
            return s->ok(out);
        }
        if (target->joinApprovalRequired) {
            // Only a pending request blocks a new one; after a rejection the account may ask
            // again.
            for (const FakeJoinRequest &jr : target->joinRequests) {
                if (jr.userId == user.id && jr.status == QLatin1String("PENDING"))
                    throw s->error(409, QStringLiteral("ORVANE_JOIN_REQUEST_PENDING"),
                                   QStringLiteral("A join request is already pending"));
            }
            // The status is not set here, so a new FakeJoinRequest has to start as PENDING for the
            // test above and for decide to recognise it.
            FakeJoinRequest jr;
            jr.id = store.newId("jr");
            jr.orvaneId = target->id;
            jr.userId = user.id;
            jr.displayName = user.displayName;
            jr.requestedAt = Clock::instance().now();
            if (const auto note = body.optionalText("note"))
                jr.note = note;
            // The space gets its own copy; the notification and the answer are made from the local
            // one, so jr has to be complete before this line.
            target->joinRequests.append(jr);
            fakeNotifications(*s).joinRequested(*target, jr);
            // The use is counted when the request is made. Approving it later does not count it
            // again.
            invite->useCount += 1;
            out["status"] = "PENDING";
            // Only the id and name are shown, not the summary a member gets, because the account
            // has not been let in yet.
            boost::json::object orvane;
            orvane["id"] = u8(target->id);
            orvane["name"] = u8(target->name);
            out["orvane"] = orvane;
            out["request"] = store.myJoinRequestJson(jr);
            store.publishSpaceChange(*target, QStringLiteral("members"));
            return s->ok(out);
        }
        // Without approval the account becomes a member at once. The member is added before the
        // summary is built and the change published, so both come after the joining.
        store.addMember(*target, user.id, QStringLiteral("MEMBER"), user.displayName);
        invite->useCount += 1;
        out["status"] = "JOINED";
        out["orvane"] = store.summaryJson(*target, user.id);
        out["role"] = "MEMBER";
        store.publishSpaceChange(*target, QStringLiteral("members"));
        return s->ok(out);
    });

    service.on("GET", QStringLiteral("/orvanes/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        return s->ok(s->store().detailJson(*space, user.id));
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // Stricter than isManager: only the OWNER may delete the space.
        if (member->role != QLatin1String("OWNER"))
            throw forbidden(*s);
        // Published first, while the space still exists; after removeSpace the reference passed
        // here would have nothing to stand on.
        s->store().publishSpaceChange(*space, QStringLiteral("orvane"));
        s->store().removeSpace(space->id);
        return s->noContent();
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/leave"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // The owner cannot leave, which would leave the space without one. The role route below
        // cannot appoint another OWNER, so deleting the space is the owner's way out here.
        if (member->role == QLatin1String("OWNER"))
            throw forbidden(*s);
        // Published before the removal, while the leaving account is still in the member list.
        // member may point into that list, so it must not be used after removeIf.
        s->store().publishSpaceChange(*space, QStringLiteral("members"));
        space->members.removeIf([&](const FakeMember &m) { return m.userId == user.id; });
        return s->noContent();
    });

    service.on("PATCH", QStringLiteral("/orvanes/{id}/settings"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        const Body body(*s, r);
        // Each flag is changed only when it is sent, so a client can send just the one setting it
        // means to change.
        if (const auto v = body.optionalFlag("membersCanPublish"))
            space->membersCanPublish = *v;
        if (const auto v = body.optionalFlag("joinApprovalRequired"))
            space->joinApprovalRequired = *v;
        if (const auto v = body.optionalFlag("hallTaskFeed"))
            space->hallTaskFeed = *v;
        // has() separates two cases that optionalText alone would merge: an absent member keeps
        // the current default bot, while one that is there without a text clears it.
        if (body.has("defaultBotUserId"))
            space->defaultBotUserId = body.optionalText("defaultBotUserId");
        space->updatedAt = Clock::instance().now();
        s->store().publishSpaceChange(*space, QStringLiteral("orvane"));
        return s->ok(s->store().detailJson(*space, user.id));
    });

    service.on("PATCH", QStringLiteral("/orvanes/{id}/members/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (member->role != QLatin1String("OWNER"))
            throw forbidden(*s);
        // The role is checked before the member is looked up, so a bad role is reported even for
        // an unknown member.
        const QString role = Body(*s, r).text("role");
        if (role != QLatin1String("ADMIN") && role != QLatin1String("MEMBER"))
            throw invalid(*s, "role", "role must be ADMIN or MEMBER");
        FakeMember *target = space->member(param(r, "userId"));
        if (!target)
            throw s->error(404, QStringLiteral("ORVANE_MEMBER_NOT_FOUND"), QStringLiteral("Member not found"));
        // The roles OWNER and BOT are fixed. This also stops owners from changing their own role,
        // so the space keeps its owner.
        if (target->role == QLatin1String("OWNER") || target->role == QLatin1String("BOT"))
            throw forbidden(*s);
        target->role = role;
        space->updatedAt = Clock::instance().now();
        s->store().publishSpaceChange(*space, QStringLiteral("members"));
        return s->ok(s->store().detailJson(*space, user.id));
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/members/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // Looked up before the caller's role is tested: a plain member gets a 404 for an unknown
        // user and a refusal for a known one.
        FakeMember *target = space->member(param(r, "userId"));
        if (!target)
            throw s->error(404, QStringLiteral("ORVANE_MEMBER_NOT_FOUND"), QStringLiteral("Member not found"));
        // An owner may remove anyone but the OWNER. An admin may remove a MEMBER or a BOT but not
        // another ADMIN, and not themselves either; for that there is the leave route.
        const bool owner = member->role == QLatin1String("OWNER");
        if (!isManager(member->role) || target->role == QLatin1String("OWNER") ||
            (target->role == QLatin1String("ADMIN") && !owner))
            throw forbidden(*s);
        // The id is copied out because target may point into the list that removeIf changes. The
        // event goes out first, as in leave, while the member is still listed.
        const QString targetId = target->userId;
        s->store().publishSpaceChange(*space, QStringLiteral("members"));
        space->members.removeIf([&](const FakeMember &m) { return m.userId == targetId; });
        return s->noContent();
    });

    service.on("GET", QStringLiteral("/orvanes/{id}/invites"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        boost::json::array items;
        // Expired invites are listed too; nothing here filters by expiresAt.
        for (const FakeInvite &i : space->invites)
            items.emplace_back(s->store().inviteJson(i));
        boost::json::object out;
        out["items"] = items;
        return s->ok(out);
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/invites"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        FakeInvite invite;
        invite.id = s->store().newId("inv");
        // The invite's id and its code come from separate newId calls, so neither can be worked
        // out by treating them as one number.
        invite.code = inviteCode(s->store());
        invite.createdAt = Clock::instance().now();
        // Counted from createdAt instead of a second look at the clock, so the span is exactly 168
        // hours, seven days.
        invite.expiresAt = invite.createdAt + std::chrono::hours(24 * 7);
        invite.createdByName = user.displayName;
        space->invites.append(invite);
        return s->ok(s->store().inviteJson(invite), 201);
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/invites/{inviteId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        const QString inviteId = param(r, "inviteId");
        // removeIf gives the number removed, so zero means the id is not in this space. After a
        // removal the join route no longer finds the code, but requests already made with it stay.
        if (space->invites.removeIf([&](const FakeInvite &i) { return i.id == inviteId; }) == 0)
            throw s->error(404, QStringLiteral("ORVANE_INVITE_NOT_FOUND"), QStringLiteral("Invite not found"));
        return s->noContent();
    });

    service.on("GET", QStringLiteral("/orvanes/{id}/join-requests"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        // Without a status the pending requests are meant. The text is compared as it is, so an
        // unknown status gives an empty list, not an error.
        const QString status = r.queryValue(QStringLiteral("status")).value_or(QStringLiteral("PENDING"));
        QList<FakeJoinRequest> matching;
        for (const FakeJoinRequest &jr : space->joinRequests) {
            if (jr.status == status)
                matching.append(jr);
        }
        // The status filter comes before the paging, so a page is cut from matching requests only.
        const auto [items, next] = page(matching, r, 50);
        boost::json::array list;
        for (const FakeJoinRequest &jr : items)
            list.emplace_back(s->store().joinRequestJson(jr));
        boost::json::object out;
        out["items"] = list;
        out["nextCursor"] = nextCursor(next);
        return s->ok(out);
    });

    // The shared body of approve and reject. It is captured by value in both handlers below, so it
    // lives on after this function has returned.
    auto decide = [s](const FakeRequest &r, bool approve) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // The same role test as elsewhere, but with an error code of its own instead of
        // forbidden().
        if (!isManager(member->role))
            throw s->error(403, QStringLiteral("ORVANE_JOIN_APPROVAL_FORBIDDEN"), QStringLiteral("Not allowed"));
        for (FakeJoinRequest &jr : space->joinRequests) {
            // Only a pending request can be decided. A second approve or reject passes over it and
            // ends in the 404 below, so approving twice does not add the member twice.
            if (jr.id != param(r, "requestId") || jr.status != QLatin1String("PENDING"))
                continue;
            jr.status = approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED");
            jr.resolvedAt = Clock::instance().now();
            // The new member gets the display name kept in the request when it was made, and the
            // plain MEMBER role.
            if (approve)
                s->store().addMember(*space, jr.userId, QStringLiteral("MEMBER"), jr.displayName);
            s->store().publishSpaceChange(*space, QStringLiteral("members"));
            fakeNotifications(*s).joinDecided(*space, jr, approve, member->displayName);
            return s->noContent();
        }
        // Reached when no pending request has this id: it is unknown in this space, or it was
        // decided before.
        throw s->error(404, QStringLiteral("ORVANE_JOIN_REQUEST_NOT_FOUND"), QStringLiteral("Join request not found"));
    };
    service.on("POST", QStringLiteral("/orvanes/{id}/join-requests/{requestId}/approve"),
               [decide](const FakeRequest &r) { return decide(r, true); });
    service.on("POST", QStringLiteral("/orvanes/{id}/join-requests/{requestId}/reject"),
               [decide](const FakeRequest &r) { return decide(r, false); });

    service.on("GET", QStringLiteral("/users/me/join-requests"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString status = r.queryValue(QStringLiteral("status")).value_or(QStringLiteral("PENDING"));
        boost::json::array items;
        // All spaces are searched, not spacesOf(user.id), because someone whose request is pending
        // is not yet a member of the space. The answer has no cursor: it holds every match.
        for (FakeSpace *space : s->store().allSpaces()) {
            for (const FakeJoinRequest &jr : space->joinRequests) {
                if (jr.userId == user.id && jr.status == status)
                    items.emplace_back(s->store().myJoinRequestJson(jr));
            }
        }
        boost::json::object out;
        out["items"] = items;
        return s->ok(out);
    });

    service.on("GET", QStringLiteral("/orvanes/{id}/asr-config"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // Open to any member, while setting and deleting the configuration is left to the owner.
        return s->ok(s->store().asrJson(*space));
    });

    service.on("PUT", QStringLiteral("/orvanes/{id}/asr-config"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (member->role != QLatin1String("OWNER"))
            throw forbidden(*s);
        const Body body(*s, r);
        // Starts from a copy of the stored configuration, so a request without apiKey keeps the
        // earlier key and mask. The copy is put back only at the end; a refusal before that leaves
        // the space as it was.
        boost::json::object config = space->asrConfig.value_or(boost::json::object());
        config["enabled"] = body.flag("enabled");
        config["provider"] = u8(body.text("provider"));
        config["baseUrl"] = u8(body.text("baseUrl"));
        // Unlike the key, an absent model is not kept from before: it is overwritten with null.
        config["model"] = body.has("model") ? boost::json::value(u8(body.text("model"))) : boost::json::value(nullptr);
        // Key and mask are replaced together so that they stay a pair. The mask keeps the first
        // three and last four characters: "abcdefghij" becomes "abc****ghij".
        if (const auto key = body.optionalText("apiKey")) {
            config["apiKey"] = u8(*key);
            config["apiKeyMask"] = u8(key->left(3) + QStringLiteral("****") + key->right(4));
        }
        // Tested on the merged configuration, so a key stored earlier satisfies it. Only the first
        // PUT, or the first after a DELETE, must carry one.
        if (!config.contains("apiKey"))
            throw invalid(*s, "apiKey", "apiKey is required the first time");
        config["updatedAt"] = u8(isoUtc(Clock::instance().now()));
        space->asrConfig = config;
        return s->ok(s->store().asrJson(*space));
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/asr-config"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (member->role != QLatin1String("OWNER"))
            throw forbidden(*s);
        // The key goes with the rest of the configuration. Deleting when nothing is set is no
        // error and gives the same empty answer.
        space->asrConfig.reset();
        return s->noContent();
    });
}

} // namespace orvane::test

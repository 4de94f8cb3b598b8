// The signed-in user's profile, avatars (ticket, storage PUT, completion),
// the space avatar, presence visibility, account deletion and personal access
// tokens.
#include "support/fake_service/fake_dev_demo.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTextBoundaryFinder>

namespace orvane::test {

using namespace routes;

namespace {

// The service's check of a sticker's glyph: a text of 1 to 4 user-perceived
// characters.
bool stickerGlyphFits(const boost::json::value &sticker)
{
    // A value that is not an object, or that has no "glyph" string, does not fit. A JSON null
    // fails here too, so the caller has to let null through before it asks.
    if (!sticker.is_object())
        return false;
    const auto *glyph = sticker.get_object().if_contains("glyph");
    if (!glyph || !glyph->is_string())
        return false;
    // The JSON string holds UTF-8 bytes, so its size is a byte count. It is decoded first, because
    // the limit is on characters as a reader sees them.
    const QString text = QString::fromUtf8(glyph->get_string().data(), qsizetype(glyph->get_string().size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at position 0, and each step lands on the end of one grapheme, then
    // returns -1 past the end. "ab" gives boundaries 1 and 2, so count is 2. An emoji made of
    // several code points counts once. An empty text gives no boundary, so count stays 0 and the
    // glyph is refused.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count >= 1 && count <= 4;
}

// An avatar upload between its ticket and its completion. ticket() fills in the owner and the
// announced size and digest, the storage PUT sets stored, and completed() takes the entry out.
struct Pending {
    QString ownerKind; // "user" or "orvane"
    QString ownerId;
    // The size in bytes that the client announced. The PUT body must have exactly this length.
    qint64 byteSize = 0;
    // The announced SHA-256 as hex text, kept in the client's letter case. The PUT compares it
    // without regard to case.
    QString sha256;
    // Turns true only after a PUT whose bytes matched. Completion is refused with 409 until then.
    bool stored = false;
};

// The scopes a new token may ask for. The match is exact and case-sensitive, and one unknown scope
// refuses the whole request. seedDemoTokens does not consult this set, so its scopes have to be
// kept in step by hand.
const QSet<QString> &knownPatScopes()
{
    static const QSet<QString> scopes{
        QStringLiteral("orvanes:read"),      QStringLiteral("tasks:read"),      QStringLiteral("tasks:write"),
        QStringLiteral("tasks:confirm"),     QStringLiteral("blueprints:read"), QStringLiteral("blueprints:write"),
        QStringLiteral("reminders:read"),    QStringLiteral("reminders:write"), QStringLiteral("attachments:read"),
        QStringLiteral("attachments:write"), QStringLiteral("chat:read"),       QStringLiteral("chat:send")};
    return scopes;
}

// The token text: "orv_pat_" and a digest of the token's and its owner's ids.
QString patSecret(const QString &tokenId, const QString &userId)
{
    // The text depends on nothing but the two ids, so the same token and owner give the same
    // secret each time. The SHA-256 hex is 64 characters, which makes the whole text 72 characters
    // long.
    return QStringLiteral("orv_pat_") +
           QString::fromLatin1(
               QCryptographicHash::hash(tokenId.toUtf8() + userId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A function-local static, so one map, keyed by avatar id, serves the whole process. The ticket,
// PUT and completion handlers meet only through it.
QHash<QString, Pending> &pendingAvatars()
{
    static QHash<QString, Pending> map;
    return map;
}

// Opens an upload for a user or a space. It records what the client announces, files it under a
// new avatar id and answers where to PUT the bytes. The caller has to settle beforehand that the
// requester may change this owner's avatar, as nothing here checks it.
boost::json::object ticket(FakeService &s, const FakeRequest &r, const QString &kind, const QString &ownerId)
{
    const Body body(s, r);
    Pending p;
    p.ownerKind = kind;
    p.ownerId = ownerId;
    p.byteSize = body.integer("byteSize");
    p.sha256 = body.text("sha256");
    const QString id = s.store().newId("avatar");
    pendingAvatars().insert(id, p);
    // The id is both the map key and the last part of the upload path, which is how the PUT route
    // finds this entry again.
    boost::json::object upload;
    // A path without scheme and host: the client puts it on the API's host.
    upload["url"] = u8(FakeService::basePath() + QStringLiteral("/storage/") + id);
    boost::json::object headers;
    headers["content-type"] = "application/octet-stream";
    upload["headers"] = headers;
    boost::json::object out;
    out["avatarId"] = u8(id);
    out["upload"] = upload;
    return out;
}

// Closes a ticket, and works once per ticket: the entry is removed, so a second completion of the
// same id gets the 404. Callers use the call for its checks and must make it before they point the
// profile or space at the avatar.
Pending completed(FakeService &s, const QString &avatarId, const QString &kind, const QString &ownerId)
{
    const auto it = pendingAvatars().constFind(avatarId);
    // A ticket of another kind or another owner gets the same 404 as an unknown id. A user's
    // ticket therefore cannot be completed as a space avatar, nor one space's ticket for another
    // space.
    if (it == pendingAvatars().constEnd() || it->ownerKind != kind || it->ownerId != ownerId)
        throw s.error(404, QStringLiteral("AVATAR_NOT_FOUND"), QStringLiteral("Avatar ticket not found"));
    // The ticket stays in the map here, so the client can still upload and then complete.
    if (!it->stored)
        throw s.error(409, QStringLiteral("AVATAR_UPLOAD_INCOMPLETE"), QStringLiteral("The file was not uploaded"));
    // Copied before the removal, since remove() destroys the entry the iterator points to.
    Pending p = *it;
    pendingAvatars().remove(avatarId);
    return p;
}

} // namespace

void installProfileRoutes(FakeService &service)
{
    // The handlers run after this function has returned, so they capture this pointer by value.
    // The service has to outlive its routes.
    FakeService *s = &service;

    service.on("PATCH", QStringLiteral("/users/me"), [s](const FakeRequest &r) {
        // requireUser hands out a const reference, while this route edits the account in place.
        // The cast must reach the stored account and not a copy, or the change would be lost after
        // the reply.
        FakeAccount &user = const_cast<FakeAccount &>(s->requireUser(r));
        const Body body(*s, r);
        if (body.has("displayName")) {
            const QString name = body.text("displayName").trimmed();
            // Tested after trimming, so a name of spaces alone is refused. The trimmed form is
            // what gets stored.
            if (name.isEmpty())
                throw invalid(*s, "displayName", "displayName should not be empty");
            user.displayName = name;
        }
        if (body.has("discoverable"))
            user.discoverable = body.flag("discoverable");
        if (body.has("avatarPreset"))
            user.avatarPreset = body.optionalText("avatarPreset");
        if (body.has("proRingPreset"))
            user.proRingPreset = body.optionalText("proRingPreset");
        if (body.has("sticker")) {
            const boost::json::value &sticker = body.object().at("sticker");
            // A null sticker skips the glyph check and is stored as null, so a client can clear
            // its sticker. Any other value must carry a fitting glyph.
            if (!sticker.is_null() && !stickerGlyphFits(sticker))
                throw invalid(*s, "sticker.glyph", "glyph must be 1 to 4 characters");
            user.sticker = sticker;
        }
        if (body.has("notificationRetentionDays")) {
            const qint64 days = body.integer("notificationRetentionDays");
            // Only these four periods pass, so the narrowing to int below cannot lose anything.
            if (days != 7 && days != 30 && days != 90 && days != 180)
                throw invalid(*s, "notificationRetentionDays", "unsupported retention");
            user.notificationRetentionDays = int(days);
        }
        return s->ok(s->accounts().profileJson(user));
    });

    service.on("PATCH", QStringLiteral("/users/me/presence"), [s](const FakeRequest &r) {
        FakeAccount &user = const_cast<FakeAccount &>(s->requireUser(r));
        // The Body is a temporary, but text() is assigned to a QString of its own, so the value
        // outlives it.
        const QString visibility = Body(*s, r).text("visibility");
        if (visibility != QLatin1String("EVERYONE") && visibility != QLatin1String("FRIENDS") &&
            visibility != QLatin1String("NOBODY"))
            throw invalid(*s, "visibility", "visibility must be EVERYONE, FRIENDS or NOBODY");
        user.presenceVisibility = visibility;
        return s->ok(s->accounts().profileJson(user));
    });

    service.on("DELETE", QStringLiteral("/users/me"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // The password is asked for again even though the request is already signed in. A wrong
        // one throws before any session is revoked.
        if (!s->accounts().passwordMatches(user, Body(*s, r).text("password")))
            throw s->error(401, QStringLiteral("AUTH_INVALID_CREDENTIALS"), QStringLiteral("Wrong password"));
        s->accounts().revokeAllSessions(user.id);
        return s->noContent();
    });

    service.on("POST", QStringLiteral("/users/me/avatar"), [s](const FakeRequest &r) {
        return s->ok(ticket(*s, r, QStringLiteral("user"), s->requireUser(r).id));
    });

    service.on("POST", QStringLiteral("/users/me/avatar/{avatarId}/complete"), [s](const FakeRequest &r) {
        FakeAccount &user = const_cast<FakeAccount &>(s->requireUser(r));
        // Throws unless the ticket is this user's and its bytes have arrived, so the preset below
        // changes only for a finished upload.
        completed(*s, param(r, "avatarId"), QStringLiteral("user"), user.id);
        // The "upload:" prefix marks the preset as an uploaded file, with the avatar id after it.
        // Space avatars use "image:" in the same way.
        user.avatarPreset = QStringLiteral("upload:") + param(r, "avatarId");
        return s->ok(s->accounts().profileJson(user));
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/avatar"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        // The ticket is bound to space->id, the id of the space just looked up, and completed()
        // compares against that same id.
        return s->ok(ticket(*s, r, QStringLiteral("orvane"), space->id));
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/avatar/{avatarId}/complete"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        completed(*s, param(r, "avatarId"), QStringLiteral("orvane"), space->id);
        space->avatar = QStringLiteral("image:") + param(r, "avatarId");
        // The time and avatar are set before the publish and the reply, so both are built from the
        // space's new state.
        space->updatedAt = Clock::instance().now();
        s->store().publishSpaceChange(*space, QStringLiteral("orvane"));
        return s->ok(s->store().detailJson(*space, user.id));
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/avatar"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        if (!isManager(member->role))
            throw forbidden(*s);
        // Resetting an avatar that is already unset does nothing, so a repeated DELETE still
        // answers the space's details.
        space->avatar.reset();
        space->updatedAt = Clock::instance().now();
        return s->ok(s->store().detailJson(*space, user.id));
    });

    // The storage endpoint of avatar tickets: the ticket id is the credential,
    // and the bytes must match the announced size and digest.
    service.on("PUT", QStringLiteral("/storage/{avatarId}"), [s](const FakeRequest &r) {
        auto it = pendingAvatars().find(param(r, "avatarId"));
        if (it == pendingAvatars().end())
            throw s->error(403, QStringLiteral("STORAGE_DENIED"), QStringLiteral("Unknown upload"));
        // toHex() writes lowercase, which is why the comparison below ignores case.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(r.body, QCryptographicHash::Sha256).toHex());
        // A mismatch throws but leaves the ticket in place, so the client may PUT again with the
        // same id.
        if (r.body.size() != it->byteSize || digest.compare(it->sha256, Qt::CaseInsensitive) != 0)
            throw s->error(400, QStringLiteral("STORAGE_DIGEST_MISMATCH"), QStringLiteral("Digest mismatch"));
        it->stored = true;
        return FakeResponse::empty(200);
    });

    service.on("GET", QStringLiteral("/users/me/tokens"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        boost::json::array items;
        // Goes through the tokens of all users and keeps the caller's own. Revoked and expired
        // ones are listed as well.
        for (const FakeToken &t : s->store().tokens()) {
            if (t.userId == user.id)
                items.emplace_back(s->store().tokenJson(t));
        }
        boost::json::object out;
        out["items"] = items;
        return s->ok(out);
    });

    service.on("POST", QStringLiteral("/users/me/tokens"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        // The service's own checks, in the order it makes them.
        const QString name = body.text("name").trimmed();
        if (name.isEmpty())
            throw invalid(*s, "name", "must not be empty");
        // size() counts UTF-16 units of the trimmed name, so an emoji outside the basic plane
        // takes two of the 60.
        if (name.size() > 60)
            throw invalid(*s, "name", "must be at most 60 characters");
        const QStringList scopes = body.texts("scopes");
        if (scopes.isEmpty())
            throw invalid(*s, "scopes", "must not be empty");
        for (const QString &scope : scopes)
            if (!knownPatScopes().contains(scope))
                throw invalid(*s, "scopes", "unknown scope");
        // Unset and empty differ: unset means that no list was given, while an empty list allows
        // no orvane at all. The check below needs that difference.
        std::optional<QStringList> allowed;
        if (!body.isNull("allowedOrvaneIds"))
            allowed = body.texts("allowedOrvaneIds");
        const bool personal = body.flag("allowPersonalScope");
        // A token with an empty list and no personal scope could reach nothing, so it is refused.
        // An unset list passes whatever the flag says.
        if (allowed && allowed->isEmpty() && !personal)
            throw invalid(*s, "allowPersonalScope", "must be true when no orvane is allowed");
        if (allowed)
            for (const QString &id : *allowed)
                requireMembership(*s, id, user.id);
        const qint64 days = body.integer("expiresInDays");
        if (days != 7 && days != 30 && days != 90 && days != 365)
            throw invalid(*s, "expiresInDays", "must be one of 7, 30, 90, 365");
        int active = 0;
        // Each comparison adds 0 or 1. Revoked tokens do not count, nor do expired ones, and a
        // token that expires at this very moment is already expired.
        for (const FakeToken &t : s->store().tokens())
            active += t.userId == user.id && !t.revokedAt && t.expiresAt > Clock::instance().now();
        // With nine active tokens a tenth is still created; with ten the request gets the 409.
        // Revoking one makes room again.
        if (active >= 10)
            throw s->error(409, QStringLiteral("PAT_LIMIT_EXCEEDED"), QStringLiteral("Too many tokens"));
        FakeToken t;
        t.id = s->store().newId("pat");
        t.userId = user.id;
        t.name = name;
        t.scopes = scopes;
        t.allowedOrvaneIds = allowed;
        t.allowPersonalScope = personal;
        t.createdAt = Clock::instance().now();
        // Days are counted as 24 hours each, not as calendar days: 30 gives 720 hours after
        // creation.
        t.expiresAt = t.createdAt + std::chrono::hours(24 * days);
        // Needs the id set above, as the secret is derived from it.
        t.token = patSecret(t.id, user.id);
        s->store().tokens().append(t);
        boost::json::object out;
        out["token"] = u8(t.token);
        out["item"] = s->store().tokenJson(t);
        return s->ok(out, 201);
    });

    service.on("DELETE", QStringLiteral("/users/me/tokens/{tokenId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // Iterates by non-const reference, so the revocation time lands in the stored token.
        for (FakeToken &t : s->store().tokens()) {
            // The owner is part of the match, so another user's token id ends in the same 404 as
            // an unknown one.
            if (t.id == param(r, "tokenId") && t.userId == user.id) {
                // Revoking twice keeps the first time and still answers the token.
                if (!t.revokedAt)
                    t.revokedAt = Clock::instance().now();
                boost::json::object out;
                out["item"] = s->store().tokenJson(t);
                return s->ok(out);
            }
        }
        throw s->error(404, QStringLiteral("PAT_NOT_FOUND"), QStringLiteral("Token not found"));
    });
}

// Gives a user three tokens, one in each state: active, expired and revoked. They are appended
// straight to the store, without the create route's checks. The lifetimes still match periods that
// route accepts: 3 + 87 days is 90, 40 - 10 is 30, and 20 + 10 is 30.
void seedDemoTokens(FakeService &service, const QString &userId)
{
    // Read once, so the offsets of all three tokens count from the same moment.
    const Clock::TimePoint now = Clock::instance().now();
    const auto add = [&](const QString &name, QStringList scopes, std::optional<QStringList> allowed,
                         Clock::TimePoint created, Clock::TimePoint expires, std::optional<Clock::TimePoint> revoked) {
        FakeToken t;
        t.id = service.store().newId("pat");
        t.userId = userId;
        t.name = name;
        t.scopes = std::move(scopes);
        t.allowedOrvaneIds = std::move(allowed);
        t.allowPersonalScope = true;
        t.createdAt = created;
        t.expiresAt = expires;
        t.revokedAt = revoked;
        t.token = patSecret(t.id, userId);
        service.store().tokens().append(t);
    };
    const auto days = [](int n) { return std::chrono::hours(24 * n); };
    QStringList spaces;
    for (const FakeSpace *space : service.store().spacesOf(userId))
        spaces.append(space->id);
    add(QStringLiteral("MacBook 办公本"),
        {QStringLiteral("orvanes:read"), QStringLiteral("tasks:read"), QStringLiteral("reminders:read")}, std::nullopt,
        now - days(3), now + days(87), std::nullopt);
    // mid(0, 1) takes the first space, or gives an empty list when the user has none. With
    // allowPersonalScope true, the empty list still meets the create route's rule.
    add(QStringLiteral("家里的台式机"), {QStringLiteral("orvanes:read"), QStringLiteral("tasks:read")},
        spaces.mid(0, 1), now - days(40), now - days(10), std::nullopt);
    add(QStringLiteral("旧的脚本"), {QStringLiteral("chat:read")}, std::nullopt, now - days(20), now + days(10),
        now - days(2));
}

} // namespace orvane::test

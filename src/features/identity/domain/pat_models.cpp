/*
 * Maps PAT JSON to models and the status to its wire name and label. CreatedPatToken::fromJson()
 * takes the full token and leaves the nested item to PatToken::fromJson(). The readers throw on a
 * field of the wrong form, so a caller gets a whole token or an exception.
 */
#include "features/identity/domain/pat_models.h"

#include "core/json/json_readers.h"

namespace orvane {

namespace {
QStringList strings(JsonArray array, std::string_view elementPath)
{
    QStringList out;
    for (simdjson::dom::element e : array)
        out.append(jsonString(JsonValue(e), elementPath));
    return out;
}
} // namespace

QString patStatusWire(PatStatus s)
{
    // With no default case, compilers can warn about a status added later; revoked breaks out to
    // the final return, so every path returns a value.
    switch (s) {
    case PatStatus::active:
        return QStringLiteral("ACTIVE");
    case PatStatus::expired:
        return QStringLiteral("EXPIRED");
    case PatStatus::revoked:
        break;
    }
    return QStringLiteral("REVOKED");
}

QString patStatusLabel(PatStatus s)
{
    switch (s) {
    case PatStatus::active:
        return QStringLiteral("有效");
    case PatStatus::expired:
        return QStringLiteral("已过期");
    case PatStatus::revoked:
        break;
    }
    return QStringLiteral("已吊销");
}

PatToken PatToken::fromJson(JsonObject o)
{
    PatToken t;
    // Null leaves the optional unset, whereas [] sets it to an empty list; the two must stay
    // distinct.
    const JsonValue allowed = field(o, "allowedOrvaneIds");
    if (!allowed.isNull())
        t.allowedOrvaneIds = strings(jsonList(allowed, "allowedOrvaneIds"), "allowedOrvaneIds[]");
    // Reads cast to void drop the value but still check the field: a malformed createdAt rejects
    // the token although it is not stored.
    t.id = jsonString(field(o, "id"), "id");
    t.name = jsonString(field(o, "name"), "name");
    t.tokenPrefix = jsonString(field(o, "tokenPrefix"), "tokenPrefix");
    t.scopes = strings(jsonList(field(o, "scopes"), "scopes"), "scopes[]");
    (void)jsonBool(field(o, "allowPersonalScope"), "allowPersonalScope");
    t.expiresAt = jsonDateTime(field(o, "expiresAt"), "expiresAt");
    (void)jsonDateTimeOrNull(field(o, "lastUsedAt"), "lastUsedAt");
    (void)jsonDateTimeOrNull(field(o, "revokedAt"), "revokedAt");
    (void)jsonDateTime(field(o, "createdAt"), "createdAt");
    const QString status = jsonString(field(o, "status"), "status");
    // Any unknown status counts as revoked, so "PAUSED" is never shown as active.
    t.status = status == QLatin1String("ACTIVE")    ? PatStatus::active
               : status == QLatin1String("EXPIRED") ? PatStatus::expired
                                                    : PatStatus::revoked;
    return t;
}

CreatedPatToken CreatedPatToken::fromJson(JsonObject o)
{
    CreatedPatToken c;
    c.token = jsonString(field(o, "token"), "token");
    c.item = PatToken::fromJson(jsonMap(field(o, "item"), "item"));
    return c;
}

} // namespace orvane

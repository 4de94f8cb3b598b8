#pragma once

// Personal access tokens: the records the tokens resource returns.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

enum class PatStatus { active, expired, revoked };

QString patStatusWire(PatStatus status);
QString patStatusLabel(PatStatus status);

struct PatToken {
    QString id;
    QString name;
    QString tokenPrefix;
    QStringList scopes;
    // None: the token is not limited to chosen spaces.
    std::optional<QStringList> allowedOrvaneIds;
    Instant expiresAt{};
    PatStatus status = PatStatus::revoked;

    // Errors name the bare field ("tokenPrefix", "scopes[]").
    static PatToken fromJson(JsonObject object);
};

// The one answer that carries the full token text.
struct CreatedPatToken {
    QString token; // the full token, given only once
    PatToken item;

    static CreatedPatToken fromJson(JsonObject object);
};

} // namespace orvane

#pragma once

#include "core/auth/auth_session.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <QString>
#include <functional>
#include <ostream>
#include <string>

#include <boost/json.hpp>

// Readable QString values in assertion messages.
namespace orvane {
inline void PrintTo(const AuthSession &s, std::ostream *os)
{
    *os << "AuthSession{access=" << s.accessToken.toStdString() << " refresh=" << s.refreshToken.toStdString()
        << " accessExpires=" << toIso8601Utf8(s.accessTokenExpiresAt)
        << " refreshExpires=" << toIso8601Utf8(s.refreshTokenExpiresAt) << " user=" << s.user.id.toStdString() << "/"
        << s.user.displayName.toStdString() << "}";
}
} // namespace orvane

namespace orvane::test {

// Parses JSON text and hands its root object to fn while the document lives.
template <typename F> auto withObject(const std::string &text, F &&fn)
{
    const JsonDocument document = JsonDocument::parse(std::string_view(text));
    return fn(jsonMap(document.root(), "test"));
}

template <typename F> auto withObject(const boost::json::object &object, F &&fn)
{
    return withObject(boost::json::serialize(object), std::forward<F>(fn));
}

// A complete user object as the service sends it.
inline boost::json::object userJson(const char *id = "u1")
{
    return boost::json::object{
        {"id", id},
        {"email", "amy@example.com"},
        {"displayName", "Amy"},
        {"createdAt", "2026-01-02T03:04:05.000Z"},
        {"sticker", nullptr},
        {"avatarPreset", "grad:3"},
        {"notificationRetentionDays", 30},
        {"userCode", "A1B2"},
        {"discoverable", false},
        {"presenceVisibility", "NOBODY"},
        {"proRingPreset", "ring-2"},
    };
}

} // namespace orvane::test

#include "core/auth/install_fingerprint_reader.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "support/log_capture.h"

#include <QtGlobal>
#include <mutex>
#include <vector>

namespace orvane::test {

inline QCoro::Task<std::optional<InstallFingerprintRecord>>
fingerprintAfter(qint64 delayMs, std::optional<InstallFingerprintRecord> record)
{
    if (delayMs > 0)
        co_await sleepFor(delayMs);
    co_return record;
}

// A reader that yields the record (after a delay on the process-wide clock).
inline InstallFingerprintReader fixedFingerprint(std::optional<InstallFingerprintRecord> record, qint64 delayMs = 0)
{
    return [record, delayMs] { return fingerprintAfter(delayMs, record); };
}

inline InstallFingerprintRecord enforced(const char *fingerprint)
{
    return {true, QString::fromUtf8(fingerprint)};
}

} // namespace orvane::test

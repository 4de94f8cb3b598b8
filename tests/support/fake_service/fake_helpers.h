#pragma once

// Small helpers shared by the sources of the fake service. A source names the
// ones it uses with a using-declaration, so that sources compiled together in
// one unit share one definition of each.

#include "core/time/clock.h"
#include "core/time/iso8601.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

namespace fake_helpers {

inline std::string u8(const QString &s)
{
    return s.toStdString();
}

// The text, or JSON null when there is none.
inline boost::json::value textOrNull(const std::optional<QString> &s)
{
    return s ? boost::json::value(u8(*s)) : boost::json::value(nullptr);
}

// The string member of a JSON object; empty when it is missing or not a string.
inline QString textOf(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()))
                               : QString();
}

inline Clock::TimePoint now()
{
    return Clock::instance().now();
}

inline Instant nowInstant()
{
    return std::chrono::floor<std::chrono::microseconds>(Clock::instance().now());
}

// The clock's now on the wire, with microseconds.
inline std::string nowText()
{
    return toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
}

// The instant as the service stores it, or JSON null when there is none.
inline boost::json::value storedTimeOrNull(const std::optional<Instant> &t)
{
    return t ? boost::json::value(toIso8601StoredUtf8(*t)) : boost::json::value(nullptr);
}

// The system clock time as the service stores it.
inline std::string storedTime(std::chrono::system_clock::time_point t)
{
    return toIso8601StoredUtf8(std::chrono::time_point_cast<std::chrono::microseconds>(t));
}

inline QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Each service's fake of kind T, for the accessor that makes it on first use
// and drops it with the service.
template <typename T> QHash<FakeService *, std::shared_ptr<T>> &registryOf()
{
    static QHash<FakeService *, std::shared_ptr<T>> map;
    return map;
}

} // namespace fake_helpers

} // namespace orvane::test

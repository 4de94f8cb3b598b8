/*
 * Reads path parameters, query values and JSON bodies out of a fake request, and builds the
 * refusals the route handlers share. A handler usually finds its user first, then calls
 * `requireMembership`, then reads a `Body`, so a caller outside the space gets the 404 before the
 * body is looked at. Failed checks in `Body` and `requireMembership` throw a `FakeResponse`, while
 * `invalid` and `forbidden` only build one, leaving the handler to throw or return it.
 */
#pragma once

// Small helpers shared by the resource routes of the fake service.

#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QString>
#include <optional>

namespace orvane::test::routes {

using fake_helpers::u8;

// The most characters a text message holds.
inline constexpr int kMaxMessageTextLength = 5000;

inline QString param(const FakeRequest &request, const char *name)
{
    return request.params.value(QString::fromLatin1(name));
}

// 400 VALIDATION_FAILED naming the field.
inline FakeResponse invalid(FakeService &service, const char *field, const char *message)
{
    // Gives `details` the shape {"fields": [{"path": field, "messages": [message]}]}, so one call
    // reports one field with one message.
    boost::json::object f;
    f["path"] = field;
    f["messages"] = boost::json::array{boost::json::string(message)};
    boost::json::object details;
    details["fields"] = boost::json::array{f};
    return service.error(400, QStringLiteral("VALIDATION_FAILED"), QString::fromUtf8(message), details);
}

// The members of a JSON request body, answering 400 for a wrong type.
class Body {
public:
    Body(FakeService &service, const FakeRequest &request, bool emptyIsObject = false) : m_service(service)
    {
        // A blank body leaves `m_object` empty, so the optional getters report absence and the
        // required ones still throw.
        if (emptyIsObject && request.body.trimmed().isEmpty())
            return;
        m_object = service.requireJsonObject(request);
    }
    bool has(const char *name) const { return m_object.contains(name); }
    // Absent and null count as the same here; `has` tells them apart, being true for a member that
    // is null.
    bool isNull(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        return !v || v->is_null();
    }
    QString text(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        if (!v || !v->is_string())
            throw invalid(m_service, name, "must be a string");
        return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
    }
    // Only absent or null gives nullopt; a number here still throws the 400 from `text`.
    std::optional<QString> optionalText(const char *name) const
    {
        return isNull(name) ? std::nullopt : std::optional<QString>(text(name));
    }
    bool flag(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        if (!v || !v->is_bool())
            throw invalid(m_service, name, "must be a boolean");
        return v->get_bool();
    }
    std::optional<bool> optionalFlag(const char *name) const
    {
        return isNull(name) ? std::nullopt : std::optional<bool>(flag(name));
    }
    qint64 integer(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        // Boost.JSON parses 5 as int64 but 5.0 as double, so 5.0 is refused, and so is a whole
        // number above the int64 range, which it holds as uint64.
        if (!v || !v->is_int64())
            throw invalid(m_service, name, "must be an integer");
        return v->get_int64();
    }
    QStringList texts(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        if (!v || !v->is_array())
            throw invalid(m_service, name, "must be an array of strings");
        QStringList out;
        for (const auto &e : v->get_array()) {
            if (!e.is_string())
                throw invalid(m_service, name, "must be an array of strings");
            out.append(QString::fromUtf8(e.get_string().data(), qsizetype(e.get_string().size())));
        }
        return out;
    }
    const boost::json::object &object() const { return m_object; }
    boost::json::object objectAt(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        if (!v || !v->is_object())
            throw invalid(m_service, name, "must be an object");
        return v->get_object();
    }

private:
    FakeService &m_service;
    boost::json::object m_object;
};

inline FakeResponse forbidden(FakeService &service)
{
    return service.error(403, QStringLiteral("AUTH_PERMISSION_DENIED"), QStringLiteral("Permission denied"));
}

inline bool isManager(const QString &role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN");
}

// The space and the user's member record, or a thrown 404 ORVANE_NOT_FOUND.
inline std::pair<FakeSpace *, FakeMember *> requireMembership(FakeService &service, const QString &orvaneId,
                                                              const QString &userId)
{
    FakeSpace *space = service.store().space(orvaneId);
    // An unknown space and a space without this user end in the same 404, so the answer doesn't
    // tell an outsider whether the space exists. Both returned pointers are non-null.
    FakeMember *member = space ? space->member(userId) : nullptr;
    if (!member)
        throw service.error(404, QStringLiteral("ORVANE_NOT_FOUND"), QStringLiteral("Orvane not found"));
    return {space, member};
}

// Offset paging over a list: items [cursor, cursor + limit) and the next cursor.
template <typename T>
std::pair<QList<T>, std::optional<QString>> page(const QList<T> &all, const FakeRequest &request, int defaultLimit)
{
    bool ok = false;
    // A missing limit becomes an empty string, which fails `toInt` and falls to the default like a
    // non-numeric, zero or negative one.
    int limit = request.queryValue(QStringLiteral("limit")).value_or(QString()).toInt(&ok);
    if (!ok || limit <= 0)
        limit = defaultLimit;
    int offset = request.queryValue(QStringLiteral("cursor")).value_or(QString()).toInt(&ok);
    if (!ok || offset < 0)
        offset = 0;
    QList<T> out = all.mid(offset, limit);
    std::optional<QString> next;
    // With 5 items, limit 2 and cursor 2, this gives items 2 and 3 and next "4"; cursor 4 then
    // gives the last item and no next, as 6 < 5 is false.
    if (offset + limit < all.size())
        next = QString::number(offset + limit);
    return {out, next};
}

// The last page carries an explicit JSON null rather than leaving the member out.
inline boost::json::value nextCursor(const std::optional<QString> &next)
{
    return next ? boost::json::value(u8(*next)) : boost::json::value(nullptr);
}

} // namespace orvane::test::routes

/*
 * Builds the JSON bodies of outgoing transfer messages and turns incoming envelopes into typed
 * records. Each builder starts from header() and adds its own members. On the way in,
 * readTransferMessage picks a reader by the envelope's kind; the reader fetches members as absent,
 * typed or Unread, gives up on any Unread one, and fills defaults for the absent. Nothing here
 * keeps state, so the functions can be called in any order.
 */
#include "features/transfer/domain/transfer_messages.h"

#include "core/realtime/realtime_events.h"

#include <boost/json.hpp>

#include <cmath>

namespace orvane::transfer {

namespace json = boost::json;

namespace {

json::string toJson(const QString &text)
{
    // The bytes need a local of their own: string_view merely points at them until json::string
    // has made its copy.
    const QByteArray utf8 = text.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString fromJson(const json::string &text)
{
    // Passing the size keeps a NUL inside the text from ending it early.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The members common to every outgoing body; the caller adds the rest to the returned object.
json::object header(const char *kind, const QString &transferId, const QString &targetUserId)
{
    json::object out;
    out["kind"] = kind;
    out["transferId"] = toJson(transferId);
    out["targetUserId"] = toJson(targetUserId);
    return out;
}

// A member read by its expected type: absent (or null), present with that
// type, or present with another (the message is unread).
struct Unread {};

template <typename T> using Member = std::variant<std::monostate, T, Unread>;

Member<QString> textMember(const json::object &raw, const char *key)
{
    const json::value *v = raw.if_contains(key);
    // An explicit null counts as absent, so the reader's default applies and the message survives.
    if (!v || v->is_null())
        return std::monostate{};
    if (!v->is_string())
        return Unread{};
    return fromJson(v->get_string());
}

// Unread covers a bad value as well as a bad type: -1 and the text "12" both refuse the message,
// while a missing member leaves the choice of default to the reader.
Member<qint64> byteCountMember(const json::object &raw, const char *key)
{
    const json::value *v = raw.if_contains(key);
    if (!v || v->is_null())
        return std::monostate{};
    if (const auto n = readTransferByteCount(*v))
        return *n;
    return Unread{};
}

template <typename T> bool isUnread(const Member<T> &m)
{
    return std::holds_alternative<Unread>(m);
}

// An Unread member yields the fallback too, so a reader must test isUnread first or a malformed
// member would pass for an absent one.
template <typename T> T valueOr(const Member<T> &m, T fallback)
{
    if (const T *v = std::get_if<T>(&m))
        return *v;
    return fallback;
}

std::optional<ReceivedTransferBody> readInvite(const json::object &raw)
{
    const auto fileName = textMember(raw, "fileName");
    const auto fileSize = byteCountMember(raw, "fileSize");
    const auto sha256 = textMember(raw, "sha256");
    if (isUnread(fileName) || isUnread(fileSize) || isUnread(sha256))
        return std::nullopt;
    ReceivedInvite invite;
    // The name stays optional, which keeps a missing name distinct from an empty one; size and
    // hash fall back to 0 and empty text.
    if (const QString *name = std::get_if<QString>(&fileName))
        invite.fileName = *name;
    invite.fileSize = valueOr(fileSize, qint64(0));
    invite.sha256 = valueOr(sha256, QString());
    if (const json::value *urls = raw.if_contains("localUrls"); urls && !urls->is_null()) {
        if (!urls->is_array())
            return std::nullopt;
        // Stricter on the container than on its entries: a localUrls that is no array refuses the
        // invite, but ["a", 5, "b"] just loses the 5 and keeps the order of the others.
        for (const json::value &entry : urls->get_array()) {
            if (entry.is_string())
                invite.localUrls.append(fromJson(entry.get_string()));
        }
    }
    return invite;
}

std::optional<ReceivedTransferBody> readAccept(const json::object &raw)
{
    const auto offset = byteCountMember(raw, "offset");
    const auto channel = textMember(raw, "selectedChannel");
    if (isUnread(offset) || isUnread(channel))
        return std::nullopt;
    // An accept with neither member is still valid: it reads as offset 0, the start of the file,
    // with an empty channel.
    return ReceivedAccept{valueOr(offset, qint64(0)), valueOr(channel, QString())};
}

std::optional<ReceivedTransferBody> readSignal(const json::object &raw)
{
    const auto signalKind = textMember(raw, "signalKind");
    if (isUnread(signalKind))
        return std::nullopt;
    ReceivedSignal signal;
    if (const QString *kind = std::get_if<QString>(&signalKind))
        signal.signalKind = *kind;
    // Unlike signalKind, a payload of the wrong type does not refuse the message; it is left
    // absent for the receiver to notice.
    if (const json::value *payload = raw.if_contains("payload"); payload && payload->is_object())
        signal.payload = payload->get_object();
    return signal;
}

std::optional<ReceivedTransferBody> readError(const json::object &raw)
{
    const auto code = textMember(raw, "code");
    if (isUnread(code))
        return std::nullopt;
    return ReceivedError{valueOr(code, QStringLiteral("TRANSFER_ERROR"))};
}

} // namespace

std::optional<qint64> readTransferByteCount(const boost::json::value &value)
{
    // Up to 2^53 a double holds every whole number exactly, so a count keeps its value whether the
    // JSON number arrives as an integer or as a double.
    constexpr qint64 limit = qint64(1) << 53;
    if (value.is_int64()) {
        const qint64 n = value.get_int64();
        return n >= 0 && n <= limit ? std::optional<qint64>(n) : std::nullopt;
    }
    // Boost.JSON keeps signed and unsigned integers as separate kinds. The comparison is made
    // unsigned, before the cast, so a huge value cannot wrap to a negative one and slip under the
    // limit.
    if (value.is_uint64()) {
        const std::uint64_t n = value.get_uint64();
        return n <= std::uint64_t(limit) ? std::optional<qint64>(qint64(n)) : std::nullopt;
    }
    if (value.is_double()) {
        const double d = value.get_double();
        // NaN and the infinities fail both comparisons' ranges.
        if (!(d >= 0.0 && d <= double(limit)))
            return std::nullopt;
        // The range check has to come first, since converting a double that qint64 cannot hold is
        // undefined. 1536.9 gives 1536, while -0.5 was already refused although it would truncate
        // to 0.
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

// The member names have to match those readInvite looks up, because a misspelt one reads as absent
// and silently takes its default. The capabilities list is sent as well, but readInvite does not
// use it.
boost::json::object inviteMessage(const TransferSession &session)
{
    json::object out = header("transfer.invite", session.id, session.peerUserId);
    out["fileName"] = toJson(session.fileName);
    out["fileSize"] = session.fileSize;
    out["sha256"] = toJson(session.sha256);
    json::array urls;
    for (const QString &url : session.localUrls)
        urls.emplace_back(toJson(url));
    out["localUrls"] = std::move(urls);
    out["capabilities"] = json::array{"lan", "webrtc"};
    return out;
}

boost::json::object acceptMessage(const QString &transferId, const QString &targetUserId, qint64 offset,
                                  const QString &selectedChannel)
{
    json::object out = header("transfer.accept", transferId, targetUserId);
    out["offset"] = offset;
    out["selectedChannel"] = toJson(selectedChannel);
    return out;
}

boost::json::object rejectMessage(const QString &transferId, const QString &targetUserId)
{
    json::object out = header("transfer.reject", transferId, targetUserId);
    out["reason"] = "USER_DECLINED";
    return out;
}

boost::json::object cancelMessage(const QString &transferId, const QString &targetUserId, const QString &reason)
{
    json::object out = header("transfer.cancel", transferId, targetUserId);
    out["reason"] = toJson(reason);
    return out;
}

boost::json::object signalMessage(const QString &transferId, const QString &targetUserId, const QString &signalKind,
                                  const boost::json::object &payload)
{
    json::object out = header("transfer.signal", transferId, targetUserId);
    out["signalKind"] = toJson(signalKind);
    out["payload"] = payload;
    return out;
}

std::optional<ReceivedTransferMessage> readTransferMessage(const TransferSignalEnvelope &envelope)
{
    const json::object &raw = envelope.raw;
    // Stays empty for an unknown kind and for a body its reader refused, so both end in the same
    // check below.
    std::optional<ReceivedTransferBody> body;
    const QString &kind = envelope.kind;
    if (kind == QLatin1String("transfer.invite"))
        body = readInvite(raw);
    else if (kind == QLatin1String("transfer.accept"))
        body = readAccept(raw);
    else if (kind == QLatin1String("transfer.reject"))
        body = ReceivedReject{};
    else if (kind == QLatin1String("transfer.cancel"))
        body = ReceivedCancel{};
    else if (kind == QLatin1String("transfer.signal"))
        body = readSignal(raw);
    else if (kind == QLatin1String("transfer.error"))
        body = readError(raw);
    if (!body)
        return std::nullopt;
    return ReceivedTransferMessage{envelope.transferId, envelope.fromUserId, std::move(*body)};
}

} // namespace orvane::transfer

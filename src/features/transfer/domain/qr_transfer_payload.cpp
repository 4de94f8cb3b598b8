#include "features/transfer/domain/qr_transfer_payload.h"

#include "core/json/json_write.h"
#include "features/transfer/domain/transfer_messages.h"

#include <boost/json.hpp>

namespace orvane::transfer {

namespace json = boost::json;

namespace {

json::string toJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString fromJson(const json::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool isVersionOne(const json::value *v)
{
    if (!v)
        return false;
    if (v->is_int64())
        return v->get_int64() == 1;
    if (v->is_uint64())
        return v->get_uint64() == 1;
    if (v->is_double())
        return v->get_double() == 1.0;
    return false;
}

const json::string *textAt(const json::object &o, const char *key)
{
    const json::value *v = o.if_contains(key);
    return v && v->is_string() ? &v->get_string() : nullptr;
}

} // namespace

QString QrTransferPayload::encode() const
{
    json::object o;
    o["v"] = 1;
    o["id"] = toJson(id);
    json::array list;
    for (const QString &url : urls)
        list.emplace_back(toJson(url));
    o["urls"] = std::move(list);
    o["name"] = toJson(name);
    o["size"] = size;
    o["sha256"] = toJson(sha256);
    return QString::fromStdString(writeJson(o));
}

std::optional<QrTransferPayload> QrTransferPayload::tryDecode(const QString &text)
{
    json::error_code ec;
    const QByteArray utf8 = text.toUtf8();
    const json::value parsed = json::parse(json::string_view(utf8.constData(), std::size_t(utf8.size())), ec);
    if (ec || !parsed.is_object())
        return std::nullopt;
    const json::object &o = parsed.get_object();
    const json::string *id = textAt(o, "id");
    const json::string *name = textAt(o, "name");
    const json::string *sha256 = textAt(o, "sha256");
    const json::value *urls = o.if_contains("urls");
    const json::value *size = o.if_contains("size");
    if (!isVersionOne(o.if_contains("v")) || !id || !name || !sha256 || !urls || !urls->is_array() || !size)
        return std::nullopt;
    const std::optional<qint64> bytes = readTransferByteCount(*size);
    if (!bytes)
        return std::nullopt;
    QrTransferPayload out;
    out.id = fromJson(*id);
    for (const json::value &entry : urls->get_array()) {
        if (entry.is_string())
            out.urls.append(fromJson(entry.get_string()));
    }
    out.name = fromJson(*name);
    out.size = *bytes;
    out.sha256 = fromJson(*sha256);
    return out;
}

} // namespace orvane::transfer

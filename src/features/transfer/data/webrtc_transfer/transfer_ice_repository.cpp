#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/networking/api_client.h"

namespace orvane::transfer {

namespace {

const QString kIceServersPath = QStringLiteral("/transfer/ice-servers");

IceServerEntry readIceServer(JsonObject o)
{
    IceServerEntry entry;
    for (simdjson::dom::element url : jsonList(field(o, "urls"), "urls"))
        entry.urls.append(jsonString(JsonValue(url), "urls[]"));
    entry.username = jsonStringOrNull(field(o, "username"), "username");
    entry.credential = jsonStringOrNull(field(o, "credential"), "credential");
    return entry;
}

// The `data` of the answer; ttlSeconds is checked and not kept (the list is
// fetched anew for every attempt).
IceServersBundle readIceServersResponse(JsonValue data)
{
    const JsonObject o = jsonMap(data, "iceServersResponse");
    IceServersBundle bundle;
    for (simdjson::dom::element server : jsonList(field(o, "iceServers"), "iceServers"))
        bundle.iceServers.append(readIceServer(jsonMap(JsonValue(server), "iceServers[]")));
    (void)jsonInt(field(o, "ttlSeconds"), "ttlSeconds");
    return bundle;
}

} // namespace

TransferIceRepository::TransferIceRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<IceServersBundle> TransferIceRepository::fetchIceServers()
{
    const std::shared_ptr<ApiClient> api = m_api;
    // The answer carries the relay's credentials: never stored, never answered from the cache.
    auto request = api->get(kIceServersPath, {}, ApiClient::GetOptions{.offlineCache = false});
    const JsonBody body = co_await request;
    co_return readIceServersResponse(body.value());
}

} // namespace orvane::transfer

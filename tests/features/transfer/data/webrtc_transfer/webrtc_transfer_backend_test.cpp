/*
 * Checks how the list of ICE servers is fetched from a fake service, and what the WebRTC backend
 * does when it has no connection factory. The fixture's serve() sets the answer for the path and
 * fetch() runs a repository against it, so a test calls them in that order. Parsing is compared
 * with a table of JSON bodies, caching is probed through the fixture's cache helpers, and the
 * backend test passes a fetched list on to the engines it creates.
 */
#include "features/feature_fixture.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <boost/json.hpp>

namespace orvane::test {
namespace {

using transfer::IceServerEntry;
using transfer::IceServersBundle;
using transfer::TransferIceRepository;

// Shared by the fake route and the cache checks, so both speak of the same entry.
const QString kPath = QStringLiteral("/transfer/ice-servers");

// Serving again on the same path has to replace the earlier answer: the table test does so for
// each of its cases.
class TransferIceTest : public FeatureTest {
protected:
    // The service answers the list with this `data`.
    void serve(const std::string &data)
    {
        // The text is parsed once, when the route is set, so malformed JSON throws in serve() and
        // can't pass for a failed fetch.
        service.on("GET", kPath, [this, value = boost::json::parse(data)](const FakeRequest &r) {
            service.requireUser(r);
            return service.ok(value);
        });
    }
    IceServersBundle fetch()
    {
        // A new repository for each call, so nothing held in one can answer the next. It is a
        // local, which is enough because runUntil returns only with the fetch's result.
        TransferIceRepository repository(api);
        return runUntil(repository.fetchIceServers());
    }
};

TEST_F(TransferIceTest, TheListIsReadIntoEntriesAndWrongTypesNameTheirPath)
{
    // A case holds either the expected bundle or the path that the error must name. The path is
    // the innermost key, with [] for an element: in "urls":["stun:x",3] the number fails as
    // urls[], while a plain string for urls fails as urls. A body that isn't an object fails as
    // iceServersResponse.
    struct Case {
        std::string data;
        std::optional<IceServersBundle> bundle; // none: fails at errorPath
        QString errorPath;
    };
    // Without a username or credential, both stay nullopt; the case with explicit nulls expects
    // this same entry.
    const IceServerEntry stun{{QStringLiteral("stun:stun.example.cn:3478")}, std::nullopt, std::nullopt};
    // Both URLs belong to one entry and share its credentials; they aren't split into two servers.
    const IceServerEntry turn{
        {QStringLiteral("turn:10.0.0.1:3478?transport=udp"), QStringLiteral("turn:10.0.0.1:3478?transport=tcp")},
        QStringLiteral("u1"),
        QStringLiteral("p@ss:word")};
    const std::vector<Case> cases = {
        {R"({"iceServers":[],"ttlSeconds":600})", IceServersBundle{}, {}},
        {R"({"iceServers":[{"urls":["stun:stun.example.cn:3478"]},
                           {"urls":["turn:10.0.0.1:3478?transport=udp","turn:10.0.0.1:3478?transport=tcp"],
                            "username":"u1","credential":"p@ss:word"}],"ttlSeconds":600})",
         IceServersBundle{{stun, turn}},
         {}},
        // Null is absent; an integral number of seconds in floating point is accepted.
        {R"({"iceServers":[{"urls":["stun:stun.example.cn:3478"],"username":null,"credential":null}],
             "ttlSeconds":600.0,"extra":true})",
         IceServersBundle{{stun}},
         {}},
        {R"([])", std::nullopt, QStringLiteral("iceServersResponse")},
        {R"(null)", std::nullopt, QStringLiteral("iceServersResponse")},
        {R"({"ttlSeconds":600})", std::nullopt, QStringLiteral("iceServers")},
        {R"({"iceServers":{},"ttlSeconds":600})", std::nullopt, QStringLiteral("iceServers")},
        {R"({"iceServers":["stun:x"],"ttlSeconds":600})", std::nullopt, QStringLiteral("iceServers[]")},
        {R"({"iceServers":[{"urls":"stun:x"}],"ttlSeconds":600})", std::nullopt, QStringLiteral("urls")},
        {R"({"iceServers":[{}],"ttlSeconds":600})", std::nullopt, QStringLiteral("urls")},
        {R"({"iceServers":[{"urls":["stun:x",3]}],"ttlSeconds":600})", std::nullopt, QStringLiteral("urls[]")},
        {R"({"iceServers":[{"urls":[],"username":5}],"ttlSeconds":600})", std::nullopt, QStringLiteral("username")},
        {R"({"iceServers":[{"urls":[],"credential":true}],"ttlSeconds":600})", std::nullopt,
         QStringLiteral("credential")},
        {R"({"iceServers":[]})", std::nullopt, QStringLiteral("ttlSeconds")},
        {R"({"iceServers":[],"ttlSeconds":"600"})", std::nullopt, QStringLiteral("ttlSeconds")},
        {R"({"iceServers":[],"ttlSeconds":1.5})", std::nullopt, QStringLiteral("ttlSeconds")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        serve(c.data);
        if (c.bundle) {
            EXPECT_EQ(fetch(), *c.bundle);
            continue;
        }
        try {
            fetch();
            ADD_FAILURE() << "no failure";
        } catch (const JsonFormatException &e) {
            // Only the start of the message is compared. The word after the path closes it, so an
            // error about urls[] doesn't satisfy a case that expects urls.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("字段 ") + c.errorPath + QStringLiteral(" 应为")))
                << e.message().toStdString();
        }
    }
}

TEST_F(TransferIceTest, TheListIsNeverCachedNorAnsweredFromTheCacheOffline)
{
    serve(R"({"iceServers":[{"urls":["turn:10.0.0.1:3478"],"username":"u","credential":"secret"}],
              "ttlSeconds":600})");
    // The fetch must succeed first, otherwise the missing cache entry would prove nothing.
    ASSERT_EQ(fetch().iceServers.size(), 1);
    // A cached GET after it: once its entry is there, the list's would be too.
    runUntil(api->get(QStringLiteral("/orvanes")));
    ASSERT_TRUE(waitUntil([&] { return cached(QStringLiteral("/orvanes")); }));
    EXPECT_FALSE(cached(kPath));

    // Offline, with an entry for the path: the fetch fails instead of answering from it.
    seed(kPath);
    // Confirms that there is an entry that could have been used, so the failure below can't come
    // from an empty cache.
    ASSERT_TRUE(cached(kPath));
    service.stop();
    try {
        fetch();
        ADD_FAILURE() << "answered while the service is down";
    } catch (const ApiException &e) {
        // The caller must see a network error, not a parse failure or an empty list.
        EXPECT_TRUE(e.isNetwork()) << e.code().toStdString();
    }
    // The failed fetch also has to leave the shared offline state set.
    EXPECT_TRUE(OfflineState::isOffline());
}

// The missing factory shows only when an engine starts: fetching the list and creating the engine
// both work, and the start throws in either direction.
TEST_F(TransferIceTest, WithoutAConnectionFactoryEnginesFailToStart)
{
    serve(R"({"iceServers":[{"urls":["stun:stun.example.cn:3478"]}],"ttlSeconds":600})");
    ASSERT_FALSE(transfer::transferPeerConnectionFactory()) << "nothing in the feature sets one";
    const auto backend = transfer::webRtcTransferBackend(std::make_shared<TransferIceRepository>(api),
                                                         transfer::PeerConnectionFactory());
    const IceServersBundle ice = runUntil(backend->fetchIceServers());
    EXPECT_EQ(ice.iceServers.size(), 1);

    for (const auto direction : {transfer::TransferDirection::Send, transfer::TransferDirection::Receive}) {
        // Built anew for each direction, because createEngine takes the parameters by move.
        transfer::TransferEngineParams params;
        params.transferId = QStringLiteral("tr_1");
        params.direction = direction;
        params.fileName = QStringLiteral("a.txt");
        params.fileSize = 1;
        params.iceServers = ice;
        params.sendSignal = [](const QString &, const boost::json::object &) {};
        params.onProgress = [](qint64) {};
        params.onStatus = [](transfer::TransferStatus, std::optional<QString>, std::optional<QString>) {};
        const auto engine = backend->createEngine(std::move(params));
        try {
            if (direction == transfer::TransferDirection::Send)
                runUntil(engine->startAsSender());
            else
                runUntil(engine->startAsReceiver());
            ADD_FAILURE() << "started without a factory";
        } catch (const std::runtime_error &e) {
            // what() returns bytes, which are decoded as UTF-8 before the comparison with the
            // message constant.
            EXPECT_EQ(QString::fromUtf8(e.what()), transfer::webRtcUnavailableMessage);
        }
        // An engine whose start failed is still disposed, and that is awaited before the engine
        // goes out of scope.
        runUntil(engine->dispose());
    }
}

} // namespace
} // namespace orvane::test

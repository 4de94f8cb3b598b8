#include "features/transfer/data/webrtc/gst/webrtcbin_ice_servers.h"

#include <gtest/gtest.h>

namespace {

using orvane::transfer::webrtc::IceServer;
using orvane::transfer::webrtc::webRtcBinIceServers;

TEST(WebRtcBinIceServers, MapsTheServiceListOntoStunServerAndTurnUris)
{
    struct Case {
        const char *name;
        QList<IceServer> servers;
        std::optional<QString> stun;
        QStringList turn;
    };
    const auto creds = [](QStringList urls, QString user, QString password) {
        return IceServer{std::move(urls), std::move(user), std::move(password)};
    };
    const QList<Case> cases{
        {"empty list", {}, std::nullopt, {}},
        {"first stun wins, across entries",
         {IceServer{{"stun:stun.one.example:3479", "stun:stun.two.example"}, {}, {}},
          IceServer{{"stun:stun.three.example"}, {}, {}}},
         "stun://stun.one.example:3479",
         {}},
        {"stun without a port takes 3478", {IceServer{{"stun:10.0.0.1"}, {}, {}}}, "stun://10.0.0.1:3478", {}},
        {"turn and turns with every URL of the entry",
         {creds(
             {"turn:relay.example:3478?transport=udp", "turn:relay.example:3478?transport=tcp", "turns:relay.example"},
             "u", "p")},
         std::nullopt,
         {"turn://u:p@relay.example:3478?transport=udp", "turn://u:p@relay.example:3478?transport=tcp",
          "turns://u:p@relay.example:5349"}},
        {"user and password escaped",
         {creds({"turn:relay.example"}, "1735689600:u@x", "p/a:s s%+?#")},
         std::nullopt,
         {"turn://1735689600%3Au%40x:p%2Fa%3As%20s%25%2B%3F%23@relay.example:3478"}},
        {"IPv6 host keeps its brackets",
         {creds({"turn:[2001:db8::1]:3478"}, "u", "p")},
         std::nullopt,
         {"turn://u:p@[2001:db8::1]:3478"}},
        {"turn without credentials is left out", {IceServer{{"turn:relay.example"}, "u", {}}}, std::nullopt, {}},
        {"malformed and foreign URLs are left out",
         {creds({"turn:relay.example:0", "turn:relay.example:70000", "turn:relay.example:x", "turn:u@relay.example",
                 "turn:relay.example?transport=sctp", "http://relay.example", "stuns:relay.example", "turn:"},
                "u", "p")},
         std::nullopt,
         {}},
        {"scheme is case-insensitive, // accepted",
         {creds({"TURN://relay.example:3478"}, "u", "p"), IceServer{{"STUN:stun.example:1"}, {}, {}}},
         "stun://stun.example:1",
         {"turn://u:p@relay.example:3478"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto mapped = webRtcBinIceServers(c.servers);
        EXPECT_EQ(mapped.stunServer, c.stun);
        EXPECT_EQ(mapped.turnServers, c.turn);
    }
}

} // namespace

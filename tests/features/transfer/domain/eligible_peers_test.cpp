#include "features/transfer/domain/eligible_peers.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

const QString me = QStringLiteral("u-me");

EligibleTransferPeer lanEntry(const char *uid, const char *name, bool ownAccount)
{
    return {QString::fromUtf8(uid), QString::fromUtf8(name),
            ownAccount ? QStringLiteral("同账号") : QStringLiteral("局域网"), true};
}
EligibleTransferPeer onlineEntry(const char *uid, const char *name)
{
    return {QString::fromUtf8(uid), QString::fromUtf8(name), QStringLiteral("在线"), false};
}
const EligibleTransferPeer ownDevices{me, QStringLiteral("我的其他设备"), QStringLiteral("同账号"), false};

TEST(EligibleTransferPeersTest, ThreePassesInOrder)
{
    const LanPeer laptop{me, QStringLiteral("i-1"), QStringLiteral("我"), QStringLiteral("MacBook")};
    const LanPeer colleague{QStringLiteral("u-2"), QStringLiteral("i-2"), QStringLiteral("林小满"), QString()};
    const LanPeer colleagueAgain{QStringLiteral("u-2"), QStringLiteral("i-2"), QStringLiteral("林小满"),
                                 QStringLiteral("台式机")};
    const LanPeer colleagueSecond{QStringLiteral("u-2"), QStringLiteral("i-3"), QStringLiteral("林小满"),
                                  QStringLiteral("平板")};
    const QList<SpaceMemberPeer> members{
        {me, QStringLiteral("我"), true},
        {QStringLiteral("u-2"), QStringLiteral("林小满"), true},
        {QStringLiteral("u-3"), QStringLiteral("周一"), true},
        {QStringLiteral("u-4"), QStringLiteral("离线"), false},
        {QStringLiteral("u-3"), QStringLiteral("周一"), true},
    };
    const struct {
        const char *label;
        EligiblePeerInputs inputs;
        QList<EligibleTransferPeer> expected;
    } cases[] = {
        {"nothing known", {}, {}},
        {"without a space: own devices while connected", {{}, me, true, {}}, {ownDevices}},
        {"realtime down: no own devices", {{colleague}, me, false, {}}, {lanEntry("u-2", "林小满", false)}},
        {"no session: no own devices", {{}, std::nullopt, true, {}}, {}},
        {"own second client on the LAN replaces the own-devices entry",
         {{laptop}, me, true, {}},
         {lanEntry("u-me", "MacBook", true)}},
        {"same instance twice: one entry, the first record's",
         {{colleague, colleagueAgain, colleagueSecond}, me, false, {}},
         {lanEntry("u-2", "林小满", false), lanEntry("u-2", "平板", false)}},
        {"members: online only, never oneself, once each",
         {{}, me, true, members},
         {onlineEntry("u-2", "林小满"), onlineEntry("u-3", "周一"), ownDevices}},
        {"a member also on the LAN is listed by both passes",
         {{colleague}, me, true, members},
         {lanEntry("u-2", "林小满", false), onlineEntry("u-2", "林小满"), onlineEntry("u-3", "周一"), ownDevices}},
        {"without a session every online member is listed",
         {{}, std::nullopt, true, {{me, QStringLiteral("我"), true}}},
         {onlineEntry("u-me", "我")}},
    };
    for (const auto &c : cases) {
        const QList<EligibleTransferPeer> got = computeEligibleTransferPeers(c.inputs);
        EXPECT_EQ(got.size(), c.expected.size()) << c.label;
        for (qsizetype i = 0; i < std::min(got.size(), c.expected.size()); ++i) {
            EXPECT_EQ(got[i], c.expected[i]) << c.label << " #" << i << ": " << got[i].userId.toStdString() << " "
                                             << got[i].displayName.toStdString();
        }
    }
}

} // namespace
} // namespace orvane::transfer

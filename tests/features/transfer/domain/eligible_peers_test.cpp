/*
 * Checks the list of peers a transfer can be sent to, built from clients found on the network,
 * members of the space and the user's own session. The helpers build expected entries for each
 * origin, and the table cases compare them with what computeEligibleTransferPeers returns. The
 * first test fixes the order of the passes and the removal of duplicates; the second fixes which
 * name a network client is shown under and whether it counts as verified.
 */
#include "features/transfer/domain/eligible_peers.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

// The session's user in both tests. It is defined before ownDevices, which copies it during
// initialisation, and constants in one source file are initialised in order of definition.
const QString me = QStringLiteral("u-me");

// A client on the network that only names itself.
EligibleTransferPeer lanEntry(const char *uid, const char *name, bool ownAccount)
{
    // The label depends only on whether the client has the user's own account, not on whether its
    // name is verified. The device stays empty here, even if the client advertised one.
    return {QString::fromUtf8(uid),
            QString::fromUtf8(name),
            ownAccount ? QStringLiteral("同账号") : QStringLiteral("局域网"),
            true,
            false,
            QString()};
}
// A client on the network whose user the service has named.
EligibleTransferPeer knownLanEntry(const char *uid, const char *name, const char *device, bool ownAccount)
{
    // Differs from lanEntry in the verified mark and in carrying the advertised device, which may
    // be empty.
    return {QString::fromUtf8(uid),
            QString::fromUtf8(name),
            ownAccount ? QStringLiteral("同账号") : QStringLiteral("局域网"),
            true,
            true,
            QString::fromUtf8(device)};
}
EligibleTransferPeer onlineEntry(const char *uid, const char *name)
{
    // The false marks an entry that doesn't come from the local network; the fields after it keep
    // their defaults.
    return {QString::fromUtf8(uid), QString::fromUtf8(name), QStringLiteral("在线"), false};
}
const EligibleTransferPeer ownDevices{me, QStringLiteral("我的其他设备"), QStringLiteral("同账号"), false};

// Network clients come first, then online members, then the single entry for the user's other
// devices. That last entry needs both a session and a realtime connection, and gives way when one
// of the user's own clients is found on the network.
TEST(EligibleTransferPeersTest, ThreePassesInOrder)
{
    const LanPeer laptop{me, QStringLiteral("i-1"), QStringLiteral("我"), QStringLiteral("MacBook")};
    const LanPeer colleague{QStringLiteral("u-2"), QStringLiteral("i-2"), QStringLiteral("林小满"), QString()};
    // Same user and instance as colleague but with a device name, so it shows which of the two
    // records wins.
    const LanPeer colleagueAgain{QStringLiteral("u-2"), QStringLiteral("i-2"), QStringLiteral("林小满"),
                                 QStringLiteral("台式机")};
    // Same user with another instance, which is a separate client and keeps its own entry.
    const LanPeer colleagueSecond{QStringLiteral("u-2"), QStringLiteral("i-3"), QStringLiteral("林小满"),
                                  QStringLiteral("平板")};
    // Holds the user, an offline member and u-3 twice, so with a session only u-2 and u-3 remain,
    // once each.
    const QList<SpaceMemberPeer> members{
        {me, QStringLiteral("我"), true},
        {QStringLiteral("u-2"), QStringLiteral("林小满"), true},
        {QStringLiteral("u-3"), QStringLiteral("周一"), true},
        {QStringLiteral("u-4"), QStringLiteral("离线"), false},
        {QStringLiteral("u-3"), QStringLiteral("周一"), true},
    };
    // The inputs are, in order, network clients, session user id, whether realtime is connected,
    // members and the session user's name. Where no member or session name covers a client, its
    // device replaces its name: the i-3 record is listed under its device, while the i-2 record
    // has none and keeps its own name.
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
         {{laptop}, me, true, {}, QStringLiteral("我")},
         {knownLanEntry("u-me", "我", "MacBook", true)}},
        {"same instance twice: one entry, the first record's",
         {{colleague, colleagueAgain, colleagueSecond}, me, false, {}},
         {lanEntry("u-2", "林小满", false), lanEntry("u-2", "平板", false)}},
        {"members: online only, never oneself, once each",
         {{}, me, true, members},
         {onlineEntry("u-2", "林小满"), onlineEntry("u-3", "周一"), ownDevices}},
        {"a member also on the LAN is listed by both passes",
         {{colleague}, me, true, members},
         {knownLanEntry("u-2", "林小满", "", false), onlineEntry("u-2", "林小满"), onlineEntry("u-3", "周一"),
          ownDevices}},
        {"without a session every online member is listed",
         {{}, std::nullopt, true, {{me, QStringLiteral("我"), true}}},
         {onlineEntry("u-me", "我")}},
    };
    for (const auto &c : cases) {
        const QList<EligibleTransferPeer> got = computeEligibleTransferPeers(c.inputs);
        EXPECT_EQ(got.size(), c.expected.size()) << c.label;
        // Stops at the shorter list, so a wrong count, already reported above, doesn't lead to
        // reading past the end.
        for (qsizetype i = 0; i < std::min(got.size(), c.expected.size()); ++i) {
            EXPECT_EQ(got[i], c.expected[i]) << c.label << " #" << i << ": " << got[i].userId.toStdString() << " "
                                             << got[i].displayName.toStdString();
        }
    }
}

// A client on the network names itself: only a user id the service has named
// (a member of the space, online or not, or the user) gets that name; any
// other is shown as it advertised itself and marked unverified.
TEST(EligibleTransferPeersTest, LanNamesComeFromTheServiceOrAreUnverified)
{
    // u-4 is offline, so it never gets an online entry, but its name still serves for a network
    // client with that id.
    const QList<SpaceMemberPeer> members{
        {QStringLiteral("u-2"), QStringLiteral("林小满"), true},
        {QStringLiteral("u-4"), QStringLiteral("周一鸣"), false},
    };
    const auto lan = [](const char *uid, const char *inst, const char *name, const char *dev) {
        return LanPeer{QString::fromUtf8(uid), QString::fromUtf8(inst), QString::fromUtf8(name),
                       QString::fromUtf8(dev)};
    };
    // The name comes from the member list or, for the user's own id, from sessionName. With u-2 in
    // the members the advertised name is dropped and the device kept; with no members the same id
    // stays unverified. An empty sessionName counts as not known, yet the entry keeps its
    // same-account label.
    const struct {
        const char *label;
        LanPeer peer;
        QList<SpaceMemberPeer> members;
        QString sessionName;
        EligibleTransferPeer expected;
    } cases[] = {
        {"a member's uid with another name shows the member's name", lan("u-2", "i-1", "老板", "财务部的电脑"), members,
         QStringLiteral("我"), knownLanEntry("u-2", "林小满", "财务部的电脑", false)},
        {"an offline member is still known", lan("u-4", "i-1", "假名", ""), members, QStringLiteral("我"),
         knownLanEntry("u-4", "周一鸣", "", false)},
        {"a colleague's uid and name outside the space are unverified",
         lan("u-2", "i-1", "林小满", ""),
         {},
         QStringLiteral("我"),
         lanEntry("u-2", "林小满", false)},
        {"an unknown uid keeps its advertised device as the name", lan("u-9", "i-1", "林小满", "林小满的 MacBook"),
         members, QStringLiteral("我"), lanEntry("u-9", "林小满的 MacBook", false)},
        {"the user's own uid shows the user's name", lan("u-me", "i-1", "冒名", "书房的电脑"), members,
         QStringLiteral("测试用户"), knownLanEntry("u-me", "测试用户", "书房的电脑", true)},
        {"the own uid while the user's name is not known stays unverified",
         lan("u-me", "i-1", "冒名", ""),
         {},
         QString(),
         lanEntry("u-me", "冒名", true)},
    };
    for (const auto &c : cases) {
        // Realtime is off, so the entry for the user's other devices can't appear in the result.
        const QList<EligibleTransferPeer> got =
            computeEligibleTransferPeers({{c.peer}, me, false, c.members, c.sessionName});
        // Ends the test on an empty list, because front() below needs an element.
        ASSERT_FALSE(got.isEmpty()) << c.label;
        // Only the first entry is compared: network clients lead the list, and an online member
        // such as u-2 may follow with a second entry.
        EXPECT_EQ(got.front(), c.expected)
            << c.label << ": " << got.front().displayName.toStdString() << " " << got.front().verified;
    }
}

} // namespace
} // namespace orvane::transfer

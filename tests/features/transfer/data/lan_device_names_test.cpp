#include "features/transfer/data/lan_discovery.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

TEST(LanDeviceNameTest, HostNamesThatSayNothingGiveMac)
{
    const struct {
        std::optional<QString> host;
        QString device;
    } cases[] = {
        {QStringLiteral("Studio-Mac.local"), QStringLiteral("Studio-Mac")},
        {QStringLiteral("  desk-pc \n"), QStringLiteral("desk-pc")},
        {QStringLiteral("build.local.example"), QStringLiteral("build.local.example")},
        {QStringLiteral("客厅的电脑.local"), QStringLiteral("客厅的电脑")},
        {QStringLiteral("192.168.1.4"), QStringLiteral("Mac")},
        {QStringLiteral("fe80::1"), QStringLiteral("Mac")},
        {QStringLiteral("::1"), QStringLiteral("Mac")},
        {QStringLiteral("localhost"), QStringLiteral("Mac")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("Mac")},
        {QStringLiteral("1234"), QStringLiteral("Mac")},
        {QStringLiteral("host:8080"), QStringLiteral("Mac")},
        {QStringLiteral("  "), QStringLiteral("Mac")},
        {QString(), QStringLiteral("Mac")},
        {std::nullopt, QStringLiteral("Mac")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceNameForHost(c.host), c.device) << c.host.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(LanDeviceNameTest, InstanceNamesAndIdsHaveTheirShape)
{
    const QString inst = newLanInstanceId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(inst).hasMatch()) << inst.toStdString();
    EXPECT_NE(newLanInstanceId(), inst) << "a new id at every start";

    const QString uuid = QStringLiteral("3f2a9c1e-77b0-4d2e-9a51-0c8e6f1d2b34");
    ASSERT_EQ(uuid.size(), 36);
    EXPECT_EQ(lanInstanceName(uuid, inst), QStringLiteral("orvane-3f2a9c1e-") + inst.left(4));
    EXPECT_EQ(lanInstanceName(QStringLiteral("u2"), QStringLiteral("ab12cd34ef56")), QStringLiteral("orvane-u2-ab12"));
}

} // namespace
} // namespace orvane::transfer

// 隔空快传 over the home shell: the tools deck opens the sheet for the tab's
// space, and a new incoming offer opens it by itself, without a space.

#include "core/auth/auth_providers.h"
#include "features/presence/api/presence_registration.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/application/transfer_harness.h"
#include "features/transfer/application/transfer_sheet_controller.h"
#include "shell_fixture.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Searches depth first, testing an item before its children, so the first match in paint-tree
// order wins. Returns null when no item below the root carries the key, which lets callers poll it
// while the scene is still being built.
QQuickItem *byToolKey(QQuickItem *item, const QString &key)
{
    if (item->property("toolKey").toString() == key)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = byToolKey(child, key))
            return found;
    return nullptr;
}

TEST(HomeShellTransfer, TheToolsDeckOpensTheSheetForItsSpaceAndAnIncomingOfferOpensItWithoutOne)
{
    test::ShellFixture f(QSize(1100, 760));
    presence::registerPresenceProviders(f.page.container().registry());
    transfer::registerTransferProviders(f.page.container().registry());
    transfer::harness::Relay relay;
    std::shared_ptr<transfer::harness::RelayPort> port;
    // The factory runs only when the container builds the controller, so port stays null until
    // then. It also hands the port out to the test, which later needs its userId as the recipient
    // of an offer.
    f.page.container().override(transfer::transferControllerProvider, [&](Ref &ref) {
        const std::optional<QString> user = *ref.watch(sessionUserIdProvider);
        port = relay.port(user.value_or(QString()));
        return std::make_shared<transfer::TransferController>(transfer::harness::loopbackDeps(port));
    });
    ASSERT_TRUE(f.open());
    f.shell->switchTab(1);
    QQuickItem *tool = nullptr;
    // The deck may not exist right after the tab switch, so the lookup is repeated and leaves the
    // found item in tool.
    ASSERT_TRUE(f.page.waitUntil([&] {
        tool = byToolKey(f.page.window().contentItem(), QStringLiteral("blueprint-transfer"));
        return tool != nullptr;
    }));
    QMetaObject::invokeMethod(tool, "activated");
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("transfer-sheet")));
    EXPECT_EQ(f.page.findOnScreen(QStringLiteral("transfer-sheet"))->property("orvaneId").toString(),
              f.shell->currentSpaceId());
    EXPECT_FALSE(f.split(1)->hasDetail()) << "a sheet over the window, not a page in the tab";
    f.page.click(f.page.findOnScreen(QStringLiteral("vurire-sheet-close")));
    // Both the item and the gate must report closed before the offer is sent; otherwise the first
    // sheet could be mistaken for one the offer opened.
    ASSERT_TRUE(f.page.waitUntil([&] {
        return !f.page.findOnScreen(QStringLiteral("transfer-sheet")) &&
               !transfer::TransferSheetGate::instance()->sheetOpen();
    }));

    // Someone sends this user a file: the sheet opens on its card.
    const QString dir = QDir::homePath() + QStringLiteral("/out");
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/plan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'p'));
    file.close();
    ASSERT_TRUE(port);
    // The second controller takes its port from the same relay, which is what connects the two
    // users without a network.
    transfer::TransferController other{transfer::harness::loopbackDeps(relay.port(QStringLiteral("u-other")))};
    const auto id = test::runUntil(other.sendFile(file.fileName(), QStringLiteral("我"), port->userId));
    ASSERT_TRUE(id);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("transfer-card-") + *id, 8000));
    // An empty id tells this opening from the earlier one, which carried the current space's id.
    EXPECT_EQ(f.page.findOnScreen(QStringLiteral("transfer-sheet"))->property("orvaneId").toString(), QString());
    EXPECT_TRUE(f.page.findOnScreen(QStringLiteral("transfer-card-accept")));
    transfer::TransferSheetGate::instance()->release();
}

} // namespace
} // namespace orvane

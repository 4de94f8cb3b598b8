// The notification banner host: attaches to the toast service while it
// lives, draws the active toast inline, and holds the offline banner only
// while the client is offline.
#include "core/offline/offline_state.h"
#include "core/providers/provider_container.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "shared/widgets/widget_providers.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

QQuickItem *findByObjectName(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findByObjectName(child, name))
            return found;
    }
    return nullptr;
}

// Whether the item is an instance of the QML type `type` (or of one derived from it).
bool isA(const QObject *item, const char *type)
{
    for (const QMetaObject *m = item->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(QByteArray(type) + "_QML"))
            return true;
    return false;
}

void collect(QQuickItem *root, std::vector<QQuickItem *> &out)
{
    out.push_back(root);
    for (QQuickItem *child : root->childItems())
        collect(child, out);
}

// A host made from QML, online, with no toast left from an earlier test.
struct HostFixture {
    HostFixture()
    {
        OrvaneToast::resetForTesting();
        OfflineState::markOnline();
        registerWidgetProviders(container.registry());
        container.exposeTo(engine);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Widgets\nNotificationBannerHost { width: 400; height: 300 }",
                          QUrl(QStringLiteral("qrc:/host_test/Host.qml")));
        host.reset(component.create());
        errors = component.errorString();
        root = qobject_cast<QQuickItem *>(host.get());
    }

    ManualClock clock;
    ProviderContainer container;
    QQmlEngine engine;
    std::unique_ptr<QObject> host;
    QQuickItem *root = nullptr;
    QString errors;
};

TEST(NotificationBannerHostTest, AttachesWhileItLivesAndShowsTheOfflineBannerOnlyWhileOffline)
{
    HostFixture f;
    ASSERT_TRUE(f.host) << f.errors.toStdString();
    auto &clock = f.clock;
    auto &host = f.host;
    QQuickItem *root = f.root;
    EXPECT_EQ(OrvaneToast::hostCount(), 1);

    // Toasts go to the host, inline.
    OrvaneToast::show(QStringLiteral("保存失败"), QStringLiteral("错误码 X"), OrvaneTone::coral);
    EXPECT_TRUE(OrvaneToast::instance()->activeVisible());
    EXPECT_FALSE(OrvaneToast::overlayToast());

    // The offline banner exists only while offline, a fresh one each period.
    EXPECT_FALSE(findByObjectName(root, QStringLiteral("offline-expanded")));
    OfflineState::markOffline();
    ASSERT_TRUE(waitUntil([&] { return findByObjectName(root, QStringLiteral("offline-expanded")) != nullptr; }));
    clock.advance(4000);
    EXPECT_TRUE(findByObjectName(root, QStringLiteral("offline-hidden")));
    OfflineState::markOnline();
    ASSERT_TRUE(waitUntil([&] {
        return !findByObjectName(root, QStringLiteral("offline-hidden")) &&
               !findByObjectName(root, QStringLiteral("offline-expanded"));
    }));

    // Leaving detaches once and drops the inline toast.
    host.reset();
    EXPECT_EQ(OrvaneToast::hostCount(), 0);
    EXPECT_FALSE(OrvaneToast::instance()->activeVisible());
    OrvaneToast::resetForTesting();
}

} // namespace

TEST(NotificationBannerHostTest, TheToastCardAndTheOfflinePillAreGlassPanelsWithKitIcons)
{
    HostFixture f;
    ASSERT_TRUE(f.host) << f.errors.toStdString();
    auto &host = f.host;
    QQuickItem *root = f.root;
    OrvaneToast::show(QStringLiteral("保存失败"), QStringLiteral("错误码 X"), OrvaneTone::coral);
    OfflineState::markOffline();
    ASSERT_TRUE(waitUntil([&] { return findByObjectName(root, QStringLiteral("offline-expanded")) != nullptr; }));

    EXPECT_TRUE(isA(findByObjectName(root, QStringLiteral("offline-expanded")), "OrvaneGlass"));
    std::vector<QQuickItem *> items;
    collect(root, items);
    const QQuickItem *card = nullptr;
    int glassInCard = 0;
    for (QQuickItem *item : items) {
        if (isA(item, "OrvaneToastCard"))
            card = item;
        // No text glyph stands in for an icon any more.
        const QString text = item->property("text").toString();
        for (const char *glyph : {"✕", "⊘", "☁"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(glyph))) << item->metaObject()->className();
    }
    ASSERT_TRUE(card);
    std::vector<QQuickItem *> cardItems;
    collect(const_cast<QQuickItem *>(card), cardItems);
    for (QQuickItem *item : cardItems)
        glassInCard += isA(item, "OrvaneGlass") ? 1 : 0;
    EXPECT_EQ(glassInCard, 1);

    host.reset();
    OfflineState::markOnline();
    OrvaneToast::resetForTesting();
}

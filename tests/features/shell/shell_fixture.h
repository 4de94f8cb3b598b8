#pragma once

#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/storage/ui_prefs.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/editor/blueprint_editor_controller.h"
#include "features/blueprints/application/library/blueprint_pages_registration.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"
#include "features/schedules/application/schedule_registration.h"
#include "features/settings/api/settings_face.h"
#include "features/shell/application/home_shell_controller.h"
#include "features/shell/application/shell_providers.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_registration.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"
#include "shared/widgets/tour/orvane_tour.h"
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_store.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQmlComponent>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

using namespace orvane::shell;

// The home shell as the root gate shows it: signed in against the fake
// service, in a window of the given width.
struct ShellFixture {
    explicit ShellFixture(QSize size = QSize(1100, 760)) : page(size)
    {
        registerOrvaneProviders(page.container().registry());
        orvanes::registerOrvanePageProviders(page.container().registry());
        orvanes::registerOrvaneManageProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        tasks::registerTaskBrowsingProviders(page.container().registry());
        registerBlueprintProviders(page.container().registry());
        blueprints::registerBlueprintPageProviders(page.container().registry());
        blueprints::registerBlueprintEditorProviders(page.container().registry());
        registerCreateTaskProviders(page.container().registry());
        schedules::registerSchedulePageProviders(page.container().registry());
        registerShellProviders(page.container().registry());
        identity::registerIdentityPageProviders(page.container().registry());
        // The permission guide was shown at an earlier launch (a test that
        // wants it after the first frame clears this before open()).
        runUntil(UiPrefs::writeMacOsSetupGuideSeen(true));
        // The settings pages the rail and the hub open.
        settings::registerSettingsProviders(page.container().registry());
    }

    bool open()
    {
        if (!page.signIn())
            return false;
        navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/shell-test/ShellInNavigator.qml")));
        if (!navigator) {
            ADD_FAILURE() << page.loadErrors().toStdString();
            return false;
        }
        root = find(QStringLiteral("home-shell"));
        shell = root ? root->property("controller").value<HomeShellController *>() : nullptr;
        return shell != nullptr;
    }

    // An item below the window's content by objectName, through the visual tree.
    QQuickItem *find(const QString &name) { return findIn(page.window().contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }

    SplitPaneController *split(int tab) const { return shell->splitFor(tab); }

    // After open(): the test account with the demo data seeded (its first
    // space is the demo space), or null.
    FakeAccount *seedDemo()
    {
        FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        if (me)
            page.service().store().seedDemo(*me);
        return me;
    }
    // `orvaneId` as the current space once the space list has it, with the
    // first sign-in's tour skipped.
    bool makeCurrent(const QString &orvaneId)
    {
        page.container().invalidate(orvaneListProvider);
        if (!page.waitUntil([&] { return !shell->spaceNameOf(orvaneId).isEmpty(); }))
            return false;
        shell->selectSpace(orvaneId);
        if (!page.waitUntil([&] { return shell->currentSpaceId() == orvaneId; }))
            return false;
        if (auto *tour = shell->property("tour").value<OrvaneTour *>(); tour && tour->active())
            tour->skip();
        return true;
    }

    // The page on top of a tab's pane.
    QQuickItem *top(int tab)
    {
        OrvaneRoute *route = split(tab)->navigator()->currentRoute();
        return route ? pageIn(route->contentParent()) : nullptr;
    }
    static QQuickItem *pageIn(QQuickItem *item)
    {
        if (!item)
            return nullptr;
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().endsWith(QLatin1String("Page")))
                return child;
        }
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = pageIn(child))
                return found;
        }
        return nullptr;
    }

    // A page with an editor whose input is not saved.
    QQmlComponent *guardedPage()
    {
        if (!m_guarded) {
            m_guarded = std::make_unique<QQmlComponent>(&page.engine());
            m_guarded->setData("import QtQuick\nimport Orvane.Widgets\n"
                               "Item { property OrvaneRoute route: null\n"
                               "  UnsavedChangesGuard { objectName: \"editor-guard\"; anchors.fill: parent; "
                               "dirty: true } }",
                               QUrl(QStringLiteral("qrc:/shell-test/GuardedEditor.qml")));
            EXPECT_TRUE(m_guarded->isReady()) << m_guarded->errorString().toStdString();
        }
        return m_guarded.get();
    }

    PageHarness page;
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
    QQuickItem *navigator = nullptr;
    QQuickItem *root = nullptr;
    HomeShellController *shell = nullptr;

private:
    std::unique_ptr<QQmlComponent> m_guarded;
};

} // namespace orvane::test

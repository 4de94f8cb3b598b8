/*
 * Gives page tests a running shell: SetUp signs in on the harness, creates a space, loads the
 * navigator and keeps its host item. A test passes QML text to make(), which parents the new item
 * to that host and lets the window settle. The find functions then walk the window's whole item
 * tree by object name, so dialogs and pages outside the host are found as well. Everything relies
 * on the window and engine held by page.
 */
#pragma once

// A navigator with an empty host page on the page harness, signed in, with a
// space of the signed-in user; views are created in the host from QML text.

#include "core/platform/platform_channels.h"
#include "features/attachments/api/attachment_repository.h"
#include "support/fake_channels.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

class AttachmentsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp, and gtest then skips the test body, so tests can use
        // me, space and host without checking them.
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("附件岚驿"), *me, false).id;
        navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/attachments-test/AttachmentsInNavigator.qml")));
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([this] { return find(QStringLiteral("host")) != nullptr; }));
        host = find(QStringLiteral("host"));
    }

    // An item made from QML text (imports included by the caller) inside the host.
    QQuickItem *make(const QByteArray &qml, const QVariantMap &properties = {})
    {
        auto component = std::make_unique<QQmlComponent>(&page.engine());
        component->setData(qml, QUrl(QStringLiteral("qrc:/attachments-test/inline.qml")));
        if (component->isError()) {
            ADD_FAILURE() << component->errorString().toStdString();
            return nullptr;
        }
        // Initial properties are set before creation completes, so required properties can be
        // passed this way. The host's context lets the text use names visible there.
        QObject *object = component->createWithInitialProperties(properties, qmlContext(host));
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            ADD_FAILURE() << component->errorString().toStdString();
            delete object;
            return nullptr;
        }
        // The parent item puts it on screen, while the QObject parent makes the host delete it;
        // neither one implies the other.
        item->setParentItem(host);
        item->setParent(host);
        components.push_back(std::move(component));
        settle();
        return item;
    }

    QQuickItem *find(const QString &name) { return findIn(page.window().contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        // isVisible() is the effective visibility: an item under a hidden ancestor does not match,
        // even if its own flag is set.
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
    {
        if (item->objectName() == name && item->isVisible())
            out << item;
        // Goes on below a match, so nested items of the same name are listed too, parents first.
        for (QQuickItem *child : item->childItems())
            collect(child, name, out);
    }
    QList<QQuickItem *> findAll(const QString &name)
    {
        QList<QQuickItem *> out;
        collect(page.window().contentItem(), name, out);
        return out;
    }
    // Lays out what changed and lets animations end.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(120);
            page.grab();
        }
    }
    bool waitForItem(const QString &name)
    {
        // Taken before settling, so an item that shows up and disappears again still counts as
        // found.
        const bool found = page.waitUntil([&] { return find(name) != nullptr; });
        settle();
        return found;
    }

    std::shared_ptr<AttachmentRepository> repository() { return page.container().read(attachmentRepositoryProvider); }

    PageHarness page;
    FakeAccount *me = nullptr;
    QString space;
    QQuickItem *navigator = nullptr;
    QQuickItem *host = nullptr;
    // Declared after page and so destroyed before it, while the engine the components were made
    // with still exists.
    std::vector<std::unique_ptr<QQmlComponent>> components;
};

} // namespace orvane::test

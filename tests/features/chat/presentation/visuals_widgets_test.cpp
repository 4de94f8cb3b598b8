/*
 * Builds small QML snippets in a real engine and checks what the chat visuals show and do, reading
 * them through properties and named child items. Each test gets its own engine from the fixture,
 * turns a snippet into an object it owns, then looks up children by object name. Animations are
 * switched on before each test, and time for them is moved by hand through the fixture's clock.
 */
#include "shared/design/motion/ambient_motion.h"
#include "support/manual_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::chat {
namespace {

class ChatVisualsQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    // Returns null when the QML fails to compile or create. The expectation here only records the
    // error text and carries on, so callers assert on the result before using it. The caller owns
    // the object and must drop it before the engmember is destroyed, which a local in the test
    // body does.
    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvane.Chat\n" + qml, QUrl(QStringLiteral("qrc:/chat_test/T.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }
    // Searches all descendants, not just direct children, and gives null when no item has that
    // object name.
    static QQuickItem *child(QObject *root, const char *name)
    {
        return root->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    orvane::test::ManualClock clock;
    QQmlEngine engine;
};

TEST_F(ChatVisualsQmlTest, TheUnreadSealShowsNothingADotOrTheCount)
{
    struct Case {
        int count;
        bool dot;
        const char *mode;
        const char *label; // the badge's text
    };
    // A count of 0 shows nothing even with dot set, 100 is capped to "99+", and dot wins over a
    // count of 12.
    for (const Case &c : {Case{0, false, "none", ""}, Case{0, true, "none", ""}, Case{7, false, "badge", "7"},
                          Case{100, false, "badge", "99+"}, Case{12, true, "dot", ""}}) {
        auto seal = create(QByteArray("UnreadSeal { size: 22; count: ") + QByteArray::number(c.count) +
                           "; dot: " + (c.dot ? "true" : "false") + " }");
        ASSERT_TRUE(seal);
        const auto *item = qobject_cast<QQuickItem *>(seal.get());
        EXPECT_EQ(seal->property("mode").toString(), c.mode) << c.count << c.dot;
        EXPECT_EQ(item->height(), 22) << "keeps its place";
        EXPECT_EQ(child(seal.get(), "unread-seal-dot")->isVisible(), QString(c.mode) == "dot");
        QQuickItem *badge = child(seal.get(), "unread-seal-badge");
        ASSERT_TRUE(badge);
        if (QString(c.mode) == "badge") {
            EXPECT_EQ(badge->property("labelText").toString(), c.label);
        }
        EXPECT_EQ(badge->parentItem()->isVisible(), QString(c.mode) == "badge");
    }
}

TEST_F(ChatVisualsQmlTest, ADiscoverableSwitchWithoutACallbackIsDimmedAndIgnoresTaps)
{
    auto both = create(R"(Item {
        property bool got: false
        property alias live: live
        property alias dead: dead
        DiscoverableSwitch { id: live; objectName: "live"; value: false; onToggled: function (v) { parent.got = v } }
        DiscoverableSwitch { id: dead; objectName: "dead"; value: true; enabled: false }
    })");
    ASSERT_TRUE(both);
    QQuickItem *live = child(both.get(), "live");
    QQuickItem *dead = child(both.get(), "dead");
    // Both switches contain a track with this same name, so the search starts at one switch, not
    // at the root.
    QQuickItem *deadTrack = dead->findChild<QQuickItem *>("discoverable-switch-track");
    ASSERT_TRUE(deadTrack);
    clock.advance(400); // the opacity animation
    QCoreApplication::processEvents();
    EXPECT_FALSE(dead->property("interactive").toBool());
    EXPECT_NEAR(deadTrack->opacity(), 0.52, 0.01);
    EXPECT_NEAR(live->findChild<QQuickItem *>("discoverable-switch-track")->opacity(), 1.0, 0.01);

    // Got starts false and live holds false, so only a handler call with the negated value, true,
    // can flip it.
    QMetaObject::invokeMethod(dead, "activate");
    QMetaObject::invokeMethod(live, "activate");
    EXPECT_TRUE(both->property("got").toBool()) << "the callback gets the negated value";
    EXPECT_FALSE(live->property("value").toBool()) << "the switch does not change its own value";
    EXPECT_TRUE(dead->property("value").toBool());
}

} // namespace
} // namespace orvane::chat

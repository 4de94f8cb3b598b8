/*
 * Drives the motion gate and the foreground tracker by hand and checks who gets told. Changes go
 * in through a static setter or an emitted application signal, and come back out through the
 * accessors, a subscribed callback and the bindings of a small QML object. Both classes keep
 * process-wide state, so the order of the changes matters, and the fixture reopens the gate after
 * each test.
 */
#include "motion_fixture.h"
#include "shared/design/motion/app_foreground.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

namespace orvane {
namespace {

using test::MotionTest;

class AmbientMotionTest : public MotionTest {};

TEST_F(AmbientMotionTest, FollowsThePlatformSettingAndTellsOnlyOfChanges)
{
    int calls = 0;
    const int token = AmbientMotion::subscribe([&] { ++calls; });
    EXPECT_TRUE(AmbientMotion::accents());
    EXPECT_TRUE(AmbientMotion::enabled());

    AmbientMotion::setPlatformDisablesAnimations(true);
    EXPECT_FALSE(AmbientMotion::accents());
    EXPECT_FALSE(AmbientMotion::enabled());
    AmbientMotion::setPlatformDisablesAnimations(true);
    // The second true changes nothing, so two calls to the setter give one notification.
    EXPECT_EQ(calls, 1);

    AmbientMotion::unsubscribe(token);
    AmbientMotion::setPlatformDisablesAnimations(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(AmbientMotionTest, QmlSeesTheGateAsASingletonWithLiveProperties)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Orvane.Design\nQtObject {\n"
                      "  property bool accents: AmbientMotion.accents\n"
                      "  property bool ambient: AmbientMotion.enabled\n}",
                      QUrl("qrc:/gate.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(object->property("accents").toBool());
    // The engine must hand out the same object that C++ uses, so that the static setter's change
    // below reaches the bindings.
    EXPECT_EQ(engine.singletonInstance<AmbientMotion *>(qmlTypeId("Orvane.Design", 1, 0, "AmbientMotion")),
              AmbientMotion::instance());
    AmbientMotion::setPlatformDisablesAnimations(true);
    EXPECT_FALSE(object->property("accents").toBool());
    EXPECT_FALSE(object->property("ambient").toBool());
}

TEST_F(AmbientMotionTest, LifecycleCountsOnlyTheActiveStateAsForeground)
{
    int calls = 0;
    const int token = AppForeground::subscribe([&] { ++calls; });
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(AppForeground::isForeground());
    // Only the step from Active to Inactive crosses the boundary; Hidden and Suspended stay on the
    // background side, so three emits add one call.
    for (auto state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
        emit qGuiApp->applicationStateChanged(state);
        EXPECT_FALSE(AppForeground::isForeground()) << state;
    }
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(AppForeground::isForeground());
    EXPECT_EQ(calls, 2); // active → inactive, suspended → active
    // The callback refers to the local counter, so it must go before the test returns.
    AppForeground::unsubscribe(token);
}

} // namespace
} // namespace orvane

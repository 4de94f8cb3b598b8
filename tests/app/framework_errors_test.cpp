// The QML engine's errors reach the log as framework errors.
#include "app/framework_errors.h"
#include "support/log_capture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {
namespace {

TEST(FrameworkErrors, AFailingBindingIsLoggedAsAnErrorWithItsText)
{
    LogCapture log;
    QQmlEngine engine;
    routeFrameworkErrors(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property int x: missingThing.y }", QUrl(QStringLiteral("qrc:/t.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object);
    bool found = false;
    for (const LogCapture::Line &line : log.all())
        if (line.type == QtCriticalMsg && line.text.contains(QStringLiteral("Qt 框架错误")) &&
            line.text.contains(QStringLiteral("missingThing")))
            found = true;
    EXPECT_TRUE(found);
}

} // namespace
} // namespace orvane::test

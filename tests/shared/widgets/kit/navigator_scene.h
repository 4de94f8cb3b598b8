#pragma once

// A navigator from a QML scene in a real (offscreen) window, with the theme's
// tokens applied, as the kit's window tests use it.
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

struct NavigatorScene {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    OrvaneNavigator *nav = nullptr;

    // Builds the scene (whose root is an OrvaneNavigator) in a 400 × 800 window.
    void open(const QByteArray &scene, const QString &name, Brightness brightness)
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(brightness)));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 800);
        QQmlComponent component(engine.get());
        component.setData(scene, QUrl(name));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QObject *object = component.beginCreate(engine->rootContext());
        nav = qobject_cast<OrvaneNavigator *>(object);
        ASSERT_TRUE(nav);
        nav->setParentItem(window->contentItem());
        component.completeCreate();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void close()
    {
        delete nav;
        nav = nullptr;
        window.reset();
        engine.reset();
        AppTheme::appliedTokens().set(std::nullopt);
    }
};

} // namespace orvane::test

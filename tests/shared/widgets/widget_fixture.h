#pragma once

#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/app_foreground.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// Decorative widgets under a hand-moved clock, with motion allowed, the
// application in the foreground and the light palette; `window` gives items
// a scene to live in without showing anything.
class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        AppForeground::isForeground(); // starts listening, so the reports below count
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        usePalette(Brightness::light);
        window = std::make_unique<QQuickWindow>();
    }
    void TearDown() override
    {
        window.reset();
        AmbientMotion::setPlatformDisablesAnimations(false);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        AppTheme::appliedTokens().set(std::nullopt);
        QCoreApplication::processEvents(); // lets the shared ticker drop its timer
    }

    // Makes the theme's tokens carry this palette, as applying a theme does.
    static void usePalette(Brightness b, AccentPreset accent = AccentPreset::royal)
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b, accent)));
    }

    // Runs a component's creation the way the QML engine does.
    template <typename T> T *inWindow(T *item)
    {
        auto *status = static_cast<QQmlParserStatus *>(item);
        status->classBegin();
        item->setParentItem(window->contentItem());
        status->componentComplete();
        return item;
    }

    ManualClock clock; // declared first: outlives every timer made from it
    std::unique_ptr<QQuickWindow> window;
};

} // namespace orvane::test

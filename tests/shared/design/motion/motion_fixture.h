#pragma once

#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/frame_ticker.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// Every motion test moves time by hand and starts with motion allowed.
class MotionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override { AmbientMotion::setPlatformDisablesAnimations(false); }
    void TearDown() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        QCoreApplication::processEvents(); // lets the shared ticker drop its timer
    }

    // Runs a component's creation the way the QML engine does.
    template <typename T> std::unique_ptr<T> complete(std::unique_ptr<T> item)
    {
        static_cast<QQmlParserStatus *>(item.get())->classBegin();
        static_cast<QQmlParserStatus *>(item.get())->componentComplete();
        return item;
    }

    ManualClock clock;
};

} // namespace orvane::test

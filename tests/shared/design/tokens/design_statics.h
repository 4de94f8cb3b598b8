#pragma once

#include "shared/design/app_v2_palette.h"
#include "shared/design/vurire_colors.h"

#include <gtest/gtest.h>

namespace orvane::test {

// Puts the design statics (style ids, card opacity) back to their defaults
// around each test, so tests can change them freely.
class DesignStaticsTest : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    static void restore()
    {
        VurireColors::lightStyle = QStringLiteral("day");
        VurireColors::darkStyle = QStringLiteral("night");
        AppV2Palette::setCardOpacity(1.0);
    }
};

inline quint32 argb(const QColor &c)
{
    return c.rgba();
}

} // namespace orvane::test

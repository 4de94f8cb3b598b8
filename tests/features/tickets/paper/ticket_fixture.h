#pragma once

// The tickets to draw and a golden check against the tickets' own golden
// folder: by default at most 0.01 % of a sheet's pixels may differ, fewer than
// a status lamp (24 × 24 device pixels of a machine sheet) or a stamp's outline.

#include "features/tickets/ticket_samples.h"
#include "shared/design/render/render_harness.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace orvane::tickets::test_fixture {

inline ::testing::AssertionResult matchesTicketGolden(const QImage &image, const QString &name, int tolerance = 24,
                                                      double maxFraction = 0.0001)
{
    const QString actualPath = test::render::save(image, name);
    const QString goldenPath = QStringLiteral(TICKETS_GOLDEN_DIR "/") + name + QStringLiteral(".png");
    if (!qEnvironmentVariableIsEmpty("ORVANE_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(TICKETS_GOLDEN_DIR));
        QImage plain = image;
        plain.setDevicePixelRatio(1);
        return plain.save(goldenPath) ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << "could not write " << goldenPath.toStdString();
    }
    const QImage golden(goldenPath);
    if (golden.isNull())
        return ::testing::AssertionFailure() << "no golden " << goldenPath.toStdString();
    const test::render::ImageDiff diff = test::render::compare(image, golden, tolerance);
    if (!diff.sameSize)
        return ::testing::AssertionFailure() << name.toStdString() << ": size differs from the golden's";
    if (diff.fraction > maxFraction)
        return ::testing::AssertionFailure()
               << name.toStdString() << ": " << diff.fraction * 100 << " % of the pixels differ by more than "
               << tolerance << "; see " << test::render::save(diff.visual, name + QStringLiteral(".diff")).toStdString()
               << " beside " << actualPath.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace orvane::tickets::test_fixture

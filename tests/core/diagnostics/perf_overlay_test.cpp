/*
 * Exercises a process-wide overlay flag that load takes from a marker file in the app directory
 * and set writes back. The first test follows flag and file together in a temporary home, the
 * second drops HOME to show that the flag works without storage. Both leave the flag off.
 */
#include "core/diagnostics/perf_overlay.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST_F(TempHomeTest, PerfOverlayMarkerFile)
{
    const QString marker = home.appDir() + "/perf_overlay";
    PerfOverlay::load();
    EXPECT_FALSE(PerfOverlay::enabled().value());

    writeFile(marker, QByteArray()); // any content, even none, means on
    PerfOverlay::load();
    EXPECT_TRUE(PerfOverlay::enabled().value());

    PerfOverlay::set(false);
    EXPECT_FALSE(QFileInfo::exists(marker));
    PerfOverlay::set(false); // no marker: only the flag
    EXPECT_FALSE(PerfOverlay::enabled().value());

    PerfOverlay::set(true);
    EXPECT_EQ(readFile(marker), "1");
    EXPECT_EQ(fileMode(marker), 0600);
    PerfOverlay::set(false);
}

TEST(PerfOverlayNoHome, FlagChangesWithoutStorage)
{
    // The environment is shared by the whole process, so HOME is put back at the end for later
    // tests.
    const QByteArray saved = qgetenv("HOME");
    qunsetenv("HOME");
    PerfOverlay::load();
    EXPECT_FALSE(PerfOverlay::enabled().value());
    PerfOverlay::set(true);
    EXPECT_TRUE(PerfOverlay::enabled().value());
    PerfOverlay::set(false);
    qputenv("HOME", saved);
}

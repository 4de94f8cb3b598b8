#include "core/providers/provider.h"
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "support/temp_home.h"

namespace orvane {
namespace {

// The one test of this process touches the shared mode first.
TEST(AmbientModeFirstUseTest, SharedModeStartsFromThePreferenceAndSeedsTheController)
{
    test::TempHome home;
    test::writeFile(home.appDir() + QStringLiteral("/ui_prefs.json"), R"({"ambientBackdrop":"all"})");

    ProviderContainer container;
    EXPECT_EQ(container.read(ambientBackdropProvider), AmbientBackdropMode::all);
    EXPECT_EQ(ambientBackdropMode().value(), AmbientBackdropMode::all);

    // Later reads of the file do not move it: only the controller does.
    test::writeFile(home.appDir() + QStringLiteral("/ui_prefs.json"), R"({"ambientBackdrop":"home"})");
    EXPECT_EQ(ambientBackdropMode().value(), AmbientBackdropMode::all);
    EXPECT_EQ(ProviderContainer().read(ambientBackdropProvider), AmbientBackdropMode::all);
}

} // namespace
} // namespace orvane

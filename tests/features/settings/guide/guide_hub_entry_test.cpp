// The personal hub's entry opens the permission guide in the 我的 tab's split,
// under its route name and selection key, without the launch's start button.

#include "features/settings/api/settings_face.h"
#include "features/shell/shell_fixture.h"
#include "scripted_setup_side.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(GuideHubEntry, OpensTheGuideInTheTabsSplitWithoutItsLaunchMode)
{
    ShellFixture f(QSize(1100, 800));
    ScriptedSetupSide side(ChannelRegistry::instance());
    side.status = setupStatus();
    // The fixture marks the guide as seen: the shell's first frame shows nothing.
    ASSERT_TRUE(f.open());
    f.shell->switchTab(3);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("account-macos-setup-guide")));
    QQuickItem *entry = f.page.findOnScreen(QStringLiteral("account-macos-setup-guide"));
    f.page.scrollIntoView(entry);
    f.page.click(entry);
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true));
    EXPECT_EQ(f.split(3)->selectedKey(), u"macos-setup-guide");
    ASSERT_TRUE(f.split(3)->navigator()->currentRoute());
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"macos-setup-guide");
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("macos-perm-microphone")));
    EXPECT_EQ(f.page.findOnScreen(QStringLiteral("macos-perm-microphone"))->property("value").toString(), u"已开启");
    EXPECT_FALSE(f.page.findOnScreen(QStringLiteral("macos-setup-start")));
    EXPECT_TRUE(f.page.errorToasts.isEmpty()) << f.page.errorToasts.join(u'|').toStdString();
}

} // namespace
} // namespace orvane::test

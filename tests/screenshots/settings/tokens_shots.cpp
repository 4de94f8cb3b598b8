#include "tokens_shots.h"

#include "features/settings/api/settings_face.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

void preparePersonalTokens(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    if (test::FakeAccount *me = page.signInWithDemo())
        test::seedDemoTokens(page.service(), me->id);
}

} // namespace orvane::screenshots

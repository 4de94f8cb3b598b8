#include "usage_shots.h"

#include "features/settings/api/settings_face.h"
#include "support/fake_service/fake_storage.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

void prepareComputeUsage(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    test::FakeAccount *me = page.signInWithDemo();
    if (me)
        test::seedDemoEntitlement(page.service(), me->id);
}

void prepareAmpleComputeUsage(test::PageHarness &page)
{
    prepareComputeUsage(page);
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        test::fakeStorage(page.service()).setBalance(me->id, 1200, false);
}

} // namespace orvane::screenshots

#include "sticker_shots.h"

#include "features/settings/api/settings_face.h"
#include "support/fake_service/fake_service.h"
#include "support/page/page_harness.h"

#include <boost/json.hpp>

namespace orvane::screenshots::stickershots {

void prepare(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    const QString email = QStringLiteral("page@example.cn");
    test::FakeAccount *me = page.service().accounts().findByEmail(email);
    if (!me)
        me = &page.service().accounts().createAccount(email, QStringLiteral("pass-word-1"), QStringLiteral("岚山"));
    me->sticker =
        boost::json::object{{"glyph", "岚"},       {"font", "cursive"},  {"shape", 9},      {"border", 6},
                            {"angle", 35},         {"hue", 200},         {"rgb", 0x2C2F8F}, {"gradientRgb", 0xD8457B},
                            {"gradientAngle", 45}, {"textRgb", 0xFFF1C9}};
    page.signIn(email, QStringLiteral("pass-word-1"), QStringLiteral("岚山"));
}

} // namespace orvane::screenshots::stickershots

#include "character_cards/card_picker_shots.h"

#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

void prepareCharacterCardPicker(test::PageHarness &page)
{
    // Each shot runs in a home of its own: what this process knew of covers is gone.
    charactercards::CharacterCardCoverCache::resetForTests();
    charactercards::registerCharacterCardProviders(page.container().registry());
    page.signIn();
    const auto *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (me)
        test::seedDemoCharacterCards(page.service(), me->id);
}

} // namespace orvane::screenshots

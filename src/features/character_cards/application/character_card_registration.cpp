/*
 * Puts the character card providers into a registry: the repository, the library, cover access,
 * the page, the editor with its seeds, and the picker. Each goes through addOnce(), so running the
 * registration again on the same registry adds nothing.
 */
#include "features/character_cards/api/character_card_registration.h"

#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_cover_loader.h"
#include "features/character_cards/application/character_card_editor_controller.h"
#include "features/character_cards/application/character_card_picker_controller.h"
#include "features/character_cards/application/character_cards_page_controller.h"

namespace orvane::charactercards {

namespace {
template <typename P> void addOnce(ProviderRegistry &registry, const P &provider)
{
    // A provider is known by its address, so a copy would count as another one. That is why it is
    // passed by reference.
    if (!registry.contains(&provider))
        registry.add(provider);
}
} // namespace

void registerCharacterCardProviders(ProviderRegistry &registry)
{
    addOnce(registry, characterCardRepositoryProvider);
    addOnce(registry, characterCardLibraryProvider);
    addOnce(registry, characterCardCoverAccessProvider);
    addOnce(registry, characterCardsPageProvider);
    addOnce(registry, characterCardEditorSeedsProvider);
    addOnce(registry, characterCardEditorProvider);
    addOnce(registry, characterCardPickerProvider);
}

} // namespace orvane::charactercards

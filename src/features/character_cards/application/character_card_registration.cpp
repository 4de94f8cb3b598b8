#include "features/character_cards/api/character_card_registration.h"

#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_editor_controller.h"
#include "features/character_cards/application/character_cards_page_controller.h"

namespace orvane::charactercards {

void registerCharacterCardProviders(ProviderRegistry &registry)
{
    registry.add(characterCardRepositoryProvider);
    registry.add(characterCardLibraryProvider);
    registry.add(characterCardsPageProvider);
    registry.add(characterCardEditorProvider);
}

} // namespace orvane::charactercards

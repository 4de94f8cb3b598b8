#pragma once

// The character-card library the persona import of the bot pages offers,
// and the picker's rows made from it. The new-bot page and the detail page
// share both, so the one sheet serves them.

#include "core/providers/provider.h"
#include "features/bot_config/api/create_bot_page_view.h"
#include "features/bot_config/domain/character_cards.h"

#include <QList>
#include <optional>

namespace orvane::botconfig {

// The cards the persona import offers, in the library's order. Empty until
// this device has a card library.
extern const Provider<QList<CharacterCardImportPayload>> characterCardLibraryProvider;

// One row per card, keyed by its index in the library.
QList<CreateBotRow> characterCardPickerRows(const QList<CharacterCardImportPayload> &cards);

// The card a picked key names, or nothing for a key outside the library.
std::optional<CharacterCardImportPayload> characterCardAt(const QList<CharacterCardImportPayload> &cards, int index);

} // namespace orvane::botconfig

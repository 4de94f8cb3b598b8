/*
 * Supplies an initially empty card list and converts cards to picker rows and back by index, so
 * both directions need the same list in the same order.
 */
#include "features/bot_config/api/character_card_library.h"

#include <memory>

namespace orvane::botconfig {

const Provider<QList<CharacterCardImportPayload>> characterCardLibraryProvider{
    "characterCardLibrary", [](Ref &) { return std::make_shared<QList<CharacterCardImportPayload>>(); }};

QList<CreateBotRow> characterCardPickerRows(const QList<CharacterCardImportPayload> &cards)
{
    QList<CreateBotRow> rows;
    rows.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        rows.append({QString::number(i), cards.at(i).name, cards.at(i).description, {}, false, true, false});
    return rows;
}

std::optional<CharacterCardImportPayload> characterCardAt(const QList<CharacterCardImportPayload> &cards, int index)
{
    // With three cards, 2 is the last valid index; -1 and 3 give nothing.
    if (index < 0 || index >= cards.size())
        return std::nullopt;
    return cards.at(index);
}

} // namespace orvane::botconfig

/*
 * Builds the editor's seeds, each factory filling one of the three optionals, and holds them in a
 * hash under generated keys until dropped.
 */
#include "features/character_cards/application/character_card_editor_seed.h"

namespace orvane::charactercards {

QString CharacterCardEditorSeed::routeName() const
{
    return editing() ? QStringLiteral("character-card-edit") : QStringLiteral("character-card-create");
}

CharacterCardEditorSeed CharacterCardEditorSeed::edit(CharacterCard card)
{
    CharacterCardEditorSeed seed;
    seed.initial = std::move(card);
    return seed;
}

CharacterCardEditorSeed CharacterCardEditorSeed::ofTemplate(CharacterCardTemplate from)
{
    CharacterCardEditorSeed seed;
    seed.fromTemplate = std::move(from);
    return seed;
}

CharacterCardEditorSeed CharacterCardEditorSeed::ofImport(ParsedCharacterCardImport parsed)
{
    CharacterCardEditorSeed seed;
    seed.fromImport = std::move(parsed);
    return seed;
}

QString CharacterCardEditorSeeds::put(CharacterCardEditorSeed seed)
{
    // The counter rises before use and never goes back, so dropping "o2" still makes the next key
    // "o3", not a reused one.
    const QString key = QStringLiteral("o%1").arg(++m_next);
    m_seeds.insert(key, std::move(seed));
    return key;
}

CharacterCardEditorSeed CharacterCardEditorSeeds::seedFor(const QString &opening) const
{
    // Returns a copy and leaves the entry in place, so an opening can be looked up again until
    // drop().
    return m_seeds.value(opening);
}

} // namespace orvane::charactercards

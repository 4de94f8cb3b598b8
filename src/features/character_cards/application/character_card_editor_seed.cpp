#include "features/character_cards/application/character_card_editor_seed.h"

#include <atomic>

namespace orvane::charactercards {
namespace {

quint64 nextOpening()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

QString CharacterCardEditorSeed::routeName() const
{
    return editing() ? QStringLiteral("character-card-edit") : QStringLiteral("character-card-create");
}

CharacterCardEditorSeed CharacterCardEditorSeed::create()
{
    CharacterCardEditorSeed seed;
    seed.opening = nextOpening();
    return seed;
}

CharacterCardEditorSeed CharacterCardEditorSeed::edit(CharacterCard card)
{
    CharacterCardEditorSeed seed = create();
    seed.initial = std::move(card);
    return seed;
}

CharacterCardEditorSeed CharacterCardEditorSeed::ofTemplate(CharacterCardTemplate from)
{
    CharacterCardEditorSeed seed = create();
    seed.fromTemplate = std::move(from);
    return seed;
}

CharacterCardEditorSeed CharacterCardEditorSeed::ofImport(ParsedCharacterCardImport parsed)
{
    CharacterCardEditorSeed seed = create();
    seed.fromImport = std::move(parsed);
    return seed;
}

} // namespace orvane::charactercards

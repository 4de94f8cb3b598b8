#pragma once

// What the card editor opens with: the card being edited, a template that
// seeds a new card, or a file just read for review (each optional; none is a
// new, empty card). The library leaves each opening's seed with the
// container's CharacterCardEditorSeeds under a key of its own, which is all
// the pages pass along; the editor of that key takes its seed from there.

#include "core/providers/provider.h"
#include "features/character_cards/api/character_card_records.h"
#include "features/character_cards/domain/character_card_codec.h"

#include <QHash>
#include <QString>
#include <optional>

namespace orvane::charactercards {

struct CharacterCardEditorSeed {
    std::optional<CharacterCard> initial;
    std::optional<CharacterCardTemplate> fromTemplate;
    std::optional<ParsedCharacterCardImport> fromImport;

    bool editing() const { return initial.has_value(); }
    // "character-card-edit" for a stored card, else "character-card-create".
    QString routeName() const;

    static CharacterCardEditorSeed edit(CharacterCard card);
    static CharacterCardEditorSeed ofTemplate(CharacterCardTemplate seed);
    static CharacterCardEditorSeed ofImport(ParsedCharacterCardImport parsed);
};

class CharacterCardEditorSeeds {
public:
    // A new opening's key ("o1", "o2", …).
    QString put(CharacterCardEditorSeed seed);
    // The seed of an opening; a new, empty card for a key it does not know.
    CharacterCardEditorSeed seedFor(const QString &opening) const;
    void drop(const QString &opening) { m_seeds.remove(opening); }

private:
    QHash<QString, CharacterCardEditorSeed> m_seeds;
    quint64 m_next = 0;
};

inline const Provider<CharacterCardEditorSeeds> characterCardEditorSeedsProvider{
    "characterCardEditorSeeds", [](Ref &) { return std::make_shared<CharacterCardEditorSeeds>(); }};

} // namespace orvane::charactercards

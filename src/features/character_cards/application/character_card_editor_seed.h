#pragma once

// What the card editor opens with: the card being edited, a template that
// seeds a new card, or a file just read for review (each optional; none is a
// new, empty card). One opening of the editor is one seed: two seeds are the
// same only when they are the same opening, so each push gets an editor of
// its own.

#include "features/character_cards/api/character_card_records.h"
#include "features/character_cards/domain/character_card_codec.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::charactercards {

class CharacterCardEditorSeed {
    Q_GADGET
    QML_VALUE_TYPE(characterCardEditorSeed)
    Q_PROPERTY(bool editing READ editing FINAL)
    // "character-card-edit" for a stored card, else "character-card-create".
    Q_PROPERTY(QString routeName READ routeName FINAL)

public:
    quint64 opening = 0;
    std::optional<CharacterCard> initial;
    std::optional<CharacterCardTemplate> fromTemplate;
    std::optional<ParsedCharacterCardImport> fromImport;

    bool editing() const { return initial.has_value(); }
    QString routeName() const;

    // A seed for a new opening (each call a different one).
    static CharacterCardEditorSeed create();
    static CharacterCardEditorSeed edit(CharacterCard card);
    static CharacterCardEditorSeed ofTemplate(CharacterCardTemplate seed);
    static CharacterCardEditorSeed ofImport(ParsedCharacterCardImport parsed);

    bool operator==(const CharacterCardEditorSeed &other) const { return opening == other.opening; }
};

inline size_t qHash(const CharacterCardEditorSeed &seed, size_t salt = 0)
{
    return ::qHash(seed.opening, salt);
}

} // namespace orvane::charactercards

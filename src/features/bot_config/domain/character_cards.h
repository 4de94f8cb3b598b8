#pragma once

// The persona a bot editor takes from a character card: the card's name,
// description, avatar preset and combined persona prompt.

#include <QList>
#include <QString>

namespace orvane::botconfig {

struct CharacterCardImportPayload {
    QString name;
    QString description;
    QString avatarPreset;
    QString systemPrompt;
    bool operator==(const CharacterCardImportPayload &) const = default;
};

} // namespace orvane::botconfig

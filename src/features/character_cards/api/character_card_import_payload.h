#pragma once

// The persona a bot editor copies from a card or a template of the library:
// its name, description, avatar preset and prompt. The role tag, the cover
// and the card document never travel with it.

#include "features/character_cards/api/character_card_records.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::charactercards {

class CharacterCardImportPayload {
    Q_GADGET
    QML_VALUE_TYPE(characterCardImportPayload)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(bool hasAvatarPreset MEMBER hasAvatarPreset FINAL)
    Q_PROPERTY(QString systemPrompt MEMBER systemPrompt FINAL)
public:
    QString name;
    QString description;
    QString avatarPreset; // meaningful only with hasAvatarPreset
    bool hasAvatarPreset = false;
    QString systemPrompt;
    bool operator==(const CharacterCardImportPayload &) const = default;

    static CharacterCardImportPayload fromCard(const CharacterCard &card);
    static CharacterCardImportPayload fromCard(const CharacterCardTemplate &card);
};

} // namespace orvane::charactercards

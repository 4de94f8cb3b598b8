#pragma once

// The signed-in user's persona cards, the service's read-only templates and
// the library reply that carries both, as GET /character-cards returns them,
// and the limits every card text keeps (counted in UTF-16 code units).

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvane::charactercards {

namespace cardlimits {
inline constexpr int name = 40; // at least 1: the editor refuses an empty name
inline constexpr int roleTag = 24;
inline constexpr int description = 200;
inline constexpr int prompt = 32000;
// A cover picture, and a file the import reads.
inline constexpr qint64 fileBytes = 5'242'880;
} // namespace cardlimits

struct CharacterCard {
    QString id;
    QString name;
    QString description;
    std::optional<QString> avatarPreset;
    QString roleTag;
    QString systemPrompt;
    std::optional<QString> coverImageId;
    // The image card document the card was imported from, kept as it came
    // (member order and all) and handed back to the PNG writer on export.
    SharedJsonObject cardMetadata;
    bool operator==(const CharacterCard &) const = default;
    // Errors name "characterCard.<member>"; createdAt and updatedAt must be
    // date-times although the record keeps neither.
    static CharacterCard fromJson(JsonObject o);
};

struct CharacterCardTemplate {
    QString templateId;
    QString name;
    QString description;
    std::optional<QString> avatarPreset;
    QString roleTag;
    QString systemPrompt;
    bool operator==(const CharacterCardTemplate &) const = default;
    // Errors name "template.<member>".
    static CharacterCardTemplate fromJson(JsonObject o);
};

struct CharacterCardLibrary {
    QList<CharacterCard> items;
    QList<CharacterCardTemplate> templates;
    bool operator==(const CharacterCardLibrary &) const = default;
    // A member that is not a list reads as an empty list; an element that is
    // not an object fails ("characterCards.items[i]", "characterCards.templates[i]").
    static CharacterCardLibrary fromJson(JsonObject o);
    // The library of a signed-out user.
    static const CharacterCardLibrary &empty();
};

} // namespace orvane::charactercards

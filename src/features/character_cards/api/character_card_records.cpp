/*
 * Reads the service's card library out of parsed JSON and copies a card or a template into the
 * payload a bot editor takes over. The library reader hands each list element to the matching
 * fromJson, so an error in one element fails the whole reply. Ids and names are required, while
 * the other members tolerate absence in one of two ways: as an empty string or as an empty
 * optional.
 */
#include "features/character_cards/api/character_card_records.h"

#include "core/json/json_convert.h"
#include "core/json/json_readers.h"
#include "features/character_cards/api/character_card_import_payload.h"

#include <boost/json.hpp>

namespace orvane::charactercards {

namespace {

using simdjson::dom::element_type;

// Absence becomes an empty string here, so "not given" and "given empty" look alike. Members that
// need the difference, avatarPreset and coverImageId, call jsonStringOrNull directly.
QString textOr(JsonObject o, std::string_view key, std::string_view path)
{
    return jsonStringOrNull(field(o, key), path).value_or(QString());
}

bool isArray(JsonValue v)
{
    // The missing check comes first so that element() is not read for an absent key.
    return !v.isMissing() && v.element().type() == element_type::ARRAY;
}

// Model is the record the reader returns, so both return statements yield the same list type, as
// the auto return type requires: CharacterCard::fromJson gives QList<CharacterCard> on either
// path.
template <typename Reader> auto listOr(JsonObject o, std::string_view key, std::string_view path, Reader reader)
{
    const JsonValue v = field(o, key);
    using Model = std::decay_t<std::invoke_result_t<Reader &, JsonObject>>;
    if (!isArray(v))
        return QList<Model>{};
    return jsonObjectList(v, path, reader);
}

} // namespace

CharacterCard CharacterCard::fromJson(JsonObject o)
{
    CharacterCard card;
    card.id = jsonString(field(o, "id"), "characterCard.id");
    card.name = jsonString(field(o, "name"), "characterCard.name");
    card.description = textOr(o, "description", "characterCard.description");
    card.avatarPreset = jsonStringOrNull(field(o, "avatarPreset"), "characterCard.avatarPreset");
    card.roleTag = textOr(o, "roleTag", "characterCard.roleTag");
    card.systemPrompt = textOr(o, "systemPrompt", "characterCard.systemPrompt");
    card.coverImageId = jsonStringOrNull(field(o, "coverImageId"), "characterCard.coverImageId");
    const JsonValue metadata = field(o, "cardMetadata");
    JsonObject metadataObject;
    // Anything but an object, null included, leaves cardMetadata at its default instead of failing
    // the card. The conversion makes a copy that does not depend on the parser's document.
    if (!metadata.isMissing() && metadata.element().get(metadataObject) == simdjson::SUCCESS)
        card.cardMetadata = SharedJsonObject(toBoostObject(metadataObject));
    (void)jsonDateTime(field(o, "createdAt"), "characterCard.createdAt");
    (void)jsonDateTime(field(o, "updatedAt"), "characterCard.updatedAt");
    return card;
}

CharacterCardTemplate CharacterCardTemplate::fromJson(JsonObject o)
{
    CharacterCardTemplate t;
    t.templateId = jsonString(field(o, "templateId"), "template.templateId");
    t.name = jsonString(field(o, "name"), "template.name");
    t.description = textOr(o, "description", "template.description");
    t.avatarPreset = jsonStringOrNull(field(o, "avatarPreset"), "template.avatarPreset");
    t.roleTag = textOr(o, "roleTag", "template.roleTag");
    t.systemPrompt = textOr(o, "systemPrompt", "template.systemPrompt");
    return t;
}

CharacterCardLibrary CharacterCardLibrary::fromJson(JsonObject o)
{
    CharacterCardLibrary library;
    library.items = listOr(o, "items", "characterCards.items", CharacterCard::fromJson);
    library.templates = listOr(o, "templates", "characterCards.templates", CharacterCardTemplate::fromJson);
    return library;
}

const CharacterCardLibrary &CharacterCardLibrary::empty()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const CharacterCardLibrary library;
    return library;
}

namespace {
// A template because the two card types share member names but no base class.
template <typename Card> CharacterCardImportPayload payloadOf(const Card &card)
{
    CharacterCardImportPayload payload;
    payload.name = card.name;
    payload.description = card.description;
    // The flag carries what the plain string cannot: an absent preset and an empty one both give
    // "", but only the second sets it.
    payload.hasAvatarPreset = card.avatarPreset.has_value();
    payload.avatarPreset = card.avatarPreset.value_or(QString());
    payload.systemPrompt = card.systemPrompt;
    return payload;
}
} // namespace

CharacterCardImportPayload CharacterCardImportPayload::fromCard(const CharacterCard &card)
{
    return payloadOf(card);
}

CharacterCardImportPayload CharacterCardImportPayload::fromCard(const CharacterCardTemplate &card)
{
    return payloadOf(card);
}

} // namespace orvane::charactercards

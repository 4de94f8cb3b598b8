/*
 * Reads the service's answer to a cover upload request: the id and URL go through the checked
 * readers, while the headers are optional and never an error.
 */
#include "features/character_cards/data/character_card_cover_ticket.h"

#include "core/json/json_readers.h"
#include "features/attachments/api/json_rules.h"

namespace orvane::charactercards {

CharacterCardCoverTicket CharacterCardCoverTicket::fromJson(JsonValue value)
{
    const JsonObject o = jsonMap(value, "cardCoverTicket");
    CharacterCardCoverTicket ticket;
    ticket.coverId = jsonString(field(o, "coverId"), "cardCoverTicket.coverId");
    const JsonObject upload = jsonMap(field(o, "upload"), "cardCoverTicket.upload");
    ticket.uploadUrl = jsonString(field(upload, "url"), "upload.url");
    const JsonValue headers = field(upload, "headers");
    JsonObject headerObject;
    // An empty object still gives an engaged, empty set, so the content-type that uploadCover
    // falls back to applies only when this branch is skipped.
    if (!headers.isMissing() && headers.element().get(headerObject) == simdjson::SUCCESS) {
        HttpHeaders out;
        for (auto member : headerObject)
            out.set(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())),
                    jsonValueText(JsonValue(member.value)));
        ticket.uploadHeaders = std::move(out);
    }
    return ticket;
}

} // namespace orvane::charactercards

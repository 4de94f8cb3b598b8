#pragma once

// The service's answer to a cover upload request: the new cover's id and
// where to PUT the picture.

#include "core/json/json_fwd.h"
#include "core/networking/http_headers.h"

#include <QString>
#include <optional>

namespace orvane::charactercards {

struct CharacterCardCoverTicket {
    QString coverId;
    // As the service gave it: absolute, or relative to the API base.
    QString uploadUrl;
    // The upload request's headers (names and values as text) when the ticket
    // names any; none when `upload.headers` is absent or not an object.
    std::optional<HttpHeaders> uploadHeaders;
    bool operator==(const CharacterCardCoverTicket &) const = default;
    // Errors name "cardCoverTicket", "cardCoverTicket.coverId",
    // "cardCoverTicket.upload" and "upload.url".
    static CharacterCardCoverTicket fromJson(JsonValue value);
};

} // namespace orvane::charactercards

#pragma once

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QString>
#include <optional>

namespace orvane::previews {

enum class LinkPreviewStatus { ready, failed };

// The service's preview of one URL; `fetchedAt` is the client's clock when it
// was made, for the cache.
struct LinkPreview {
    QString url;
    QString title;
    QString description;
    QString siteName;
    std::optional<QString> imageUrl;
    LinkPreviewStatus status = LinkPreviewStatus::failed;
    Instant fetchedAt{};

    // Texts default to "" when absent or not text; imageUrl and errorCode
    // must be text when present ("linkPreview.imageUrl/errorCode").
    static LinkPreview fromJson(JsonObject object, Instant fetchedAt);
    static LinkPreview failed(const QString &url, Instant fetchedAt);
    bool hasContent() const { return !title.isEmpty() || !description.isEmpty() || imageUrl.has_value(); }
};

// The web link a message previews: the first http(s) match, without trailing
// punctuation, when it is longer than 8 characters.
std::optional<QString> firstHttpLink(const QString &text);

// 64-bit FNV-1a over the UTF-16 code units, as 16 lower-case hex digits.
QString fnv1a64Hex(const QString &text);

} // namespace orvane::previews

#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace orvane {

// How an avatar text value ("image:<ref>", "gradient:<name>", "geometric:<name>"
// or anything else) is drawn when no image is shown.
struct AvatarLook {
    enum class Content { initial, hexagon, orbit, triangle };
    QColor fill;
    bool roundedSquare = false; // geometric values; circles otherwise
    Content content = Content::initial;
    bool operator==(const AvatarLook &) const = default;
};

class AvatarSpec {
public:
    // The eight presets avatar pickers offer, in order.
    static const QStringList &presets();

    static bool isImage(const std::optional<QString> &spec);
    // The text after "image:", or none.
    static std::optional<QString> imageReference(const std::optional<QString> &spec);
    // <API base>/avatars/<reference, percent-encoded as one path segment>, or none.
    static std::optional<QUrl> imageUrlFor(const std::optional<QString> &spec);
    static QUrl imageUrlForReference(const QString &reference);

    // The fallback drawing of a spec (also of image specs while they load).
    static AvatarLook lookFor(const std::optional<QString> &spec);
    // The name's first character, "·" for an empty name. A character outside
    // the basic plane is kept whole rather than cut in half.
    static QString initialOf(const QString &name);

    // The API base, read once from the build configuration unless set.
    static QString apiBase();
    static void setApiBase(const QString &base);
};

} // namespace orvane

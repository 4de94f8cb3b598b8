/*
 * Converts the host's untyped answers into value types, and derives from them whether a file is an
 * image to re-encode and how the version reads. Absent capabilities count as false, while a picked
 * file without a path gives nothing.
 */
#include "core/media/media_types.h"

#include <QVariantHash>
#include <cmath>

namespace orvane {

MediaCapabilities MediaCapabilities::fromVariant(const QVariant &result)
{
    MediaCapabilities caps;
    const auto map = variantMap(result);
    if (!map)
        return caps;
    const auto flag = [&](const char *name) {
        const QVariant v = map->value(QLatin1String(name));
        // The type is checked first because toBool() alone would also turn the number 1 or the
        // text "yes" into true.
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    caps.camera = flag("camera");
    caps.gallery = flag("gallery");
    caps.files = flag("files");
    caps.nativeTransfer = flag("nativeTransfer");
    caps.microphone = flag("microphone");
    return caps;
}

namespace {
const QStringList &imageTypes()
{
    static const QStringList types{
        QStringLiteral("image/jpeg"), QStringLiteral("image/png"),  QStringLiteral("image/webp"),
        QStringLiteral("image/gif"),  QStringLiteral("image/heic"), QStringLiteral("image/heif"),
    };
    return types;
}
} // namespace

bool PickedMedia::isImage() const
{
    // The match is exact and case-sensitive, so "image/JPEG" does not count as an image.
    return imageTypes().contains(mimeType);
}

bool PickedMedia::shouldCompress() const
{
    return isImage() && mimeType != QLatin1String("image/gif");
}

std::optional<PickedMedia> PickedMedia::fromMap(const QVariantMap &map)
{
    const auto path = variantString(map.value(QStringLiteral("path")));
    if (!path)
        return std::nullopt;
    PickedMedia media;
    media.path = *path;
    const auto name = variantString(map.value(QStringLiteral("name")));
    // For "/tmp/a.png" a blank name becomes "a.png". A name that is kept is not trimmed.
    media.name = (name && !name->trimmed().isEmpty()) ? *name : path->section(QLatin1Char('/'), -1);
    const auto type = variantString(map.value(QStringLiteral("mimeType")));
    media.mimeType = (type && !type->isEmpty()) ? *type : QStringLiteral("application/octet-stream");
    return media;
}

QString AppInfo::label() const
{
    if (version.isEmpty())
        return QStringLiteral("未知版本");
    // Version "1.2" with build 7 reads "1.2（7）".
    return version + QStringLiteral("（") + QString::number(build) + QStringLiteral("）");
}

} // namespace orvane

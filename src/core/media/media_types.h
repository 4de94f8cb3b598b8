#pragma once

#include "core/platform/channel_values.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace orvane {

// What the host's media service can do. Each flag is true only when the host
// said exactly true.
struct MediaCapabilities {
    bool camera = false;
    bool gallery = false;
    bool files = false;
    bool nativeTransfer = false; // the host runs uploads and downloads itself
    bool microphone = false;

    static MediaCapabilities fromVariant(const QVariant &result);
    bool operator==(const MediaCapabilities &) const = default;
};

// A local file the user chose (or recorded).
struct PickedMedia {
    QString path;
    QString name;
    QString mimeType;

    // jpeg, png, webp, gif, heic or heif.
    bool isImage() const;
    // Images except GIF are re-encoded before upload.
    bool shouldCompress() const;

    // From a host answer {"path", "name", "mimeType"}: a blank name becomes the
    // last "/" segment of the path, a missing type application/octet-stream.
    // Nothing when the map has no text "path".
    static std::optional<PickedMedia> fromMap(const QVariantMap &map);

    bool operator==(const PickedMedia &) const = default;
};

// The app's version as the host reports it.
struct AppInfo {
    QString version;
    int build = 0;
    QString platform = QStringLiteral("macos");
    QString device;
    QString os;

    // "<version>（<build>）", or "未知版本" without a version.
    QString label() const;
};

// A file's content digest: lower-case hexadecimal SHA-256 and the byte count.
struct FileDigest {
    QString sha256;
    qint64 byteSize = 0;
    bool operator==(const FileDigest &) const = default;
};

} // namespace orvane

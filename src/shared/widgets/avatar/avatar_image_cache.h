#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class MediaBridge;

// The process-wide disk cache of uploaded avatar images, keyed by reference.
// Downloads are single-flight per reference, go through the media bridge
// without credentials, and a failed reference is not asked for again for
// 30 seconds. Files live in <application folder>/avatars/, named by a hash of
// the reference so that no reference can reach another path or share a file.
class AvatarImageCache {
public:
    using Callback = std::function<void(const std::optional<QString> &file)>;
    static constexpr qint64 failurePauseMs = 30'000;

    // The ready local file, or none; never starts a download.
    static std::optional<QString> peek(const QString &reference);
    // Eventually the local file, or none when the image is not available.
    // The callback runs on the event loop, at once when the answer is known.
    static void load(const QString &reference, const QUrl &address, Callback callback);
    static QCoro::Task<std::optional<QString>> loadAsync(QString reference, QUrl address);

    // <application folder>/avatars/<sha-256 of the reference>.jpg
    static QString cachePathFor(const QString &reference);
    static bool isPending(const QString &reference);

    static void setBridge(std::shared_ptr<MediaBridge> bridge);
    static MediaBridge &bridge();
    static void resetForTesting();
};

} // namespace orvane

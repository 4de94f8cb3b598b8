#pragma once

#include "core/platform/platform_channels.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

struct NativeAppIconOptions {
    // Shows the icon. Unset: QGuiApplication::setWindowIcon, which sets every
    // window's icon (on macOS the Dock icon as well).
    std::function<void(const QIcon &)> setIcon;
};

// The in-process native side of `orvane/app_icon`. This desktop has no
// application icon to swap at run time, so the nearest form is the window
// icon. An icon key's image is the resource ":/orvane/app_icons/<key>.png"
// when the build carries one, else a plain tile drawn in the accent colour.
//   setAppIcon {accentId, isDark, hookHex} -> {status: "applied" | "unchanged"}
//   getStatus -> {supported: false, silentAutoSync: false, currentIcon}
// (not supported: the user has no desktop icon to switch; the window icon
// follows every look by itself).
class NativeAppIconChannel {
public:
    explicit NativeAppIconChannel(NativeAppIconOptions options = {});

    QCoro::Task<QVariant> handle(QString method, QVariantMap args);

    // The tile drawn for a key without a bundled image.
    static QImage drawIcon(quint32 hookRgb, bool dark, int size = 256);

private:
    NativeAppIconOptions m_options;
    QString m_current = QStringLiteral("AppIcon");
    bool m_applied = false;
};

std::shared_ptr<NativeAppIconChannel> registerNativeAppIconChannel(ChannelRegistry &registry,
                                                                   NativeAppIconOptions options = {});

} // namespace orvane

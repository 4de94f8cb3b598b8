#pragma once

#include "core/appearance/accent_preset.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The outcome of one icon switch. status: "applied", "unchanged", "failed" or "unsupported".
struct IconApplyResult {
    QString iconKey;
    std::optional<QString> message;
    QString status;
};

struct AppIconStatus {
    bool supported = false;
    // The host follows accent and appearance changes by itself.
    bool silentAutoSync = false;
    QString currentIcon = QStringLiteral("AppIcon");
};

// Switches the desktop app icon to match the accent and the light or dark
// appearance, over `orvane/app_icon`.
class AppIconService {
public:
    static QString channelName(); // "orvane/app_icon"

    // "AppIcon" for royal in light; otherwise "AppIcon_<accent id>_<dark|light>".
    static QString iconKeyFor(AccentPreset accent, Brightness brightness);

    // Calls setAppIcon {accentId, isDark, hookHex (the accent's main tone as
    // 0xRRGGBB)}. No handler gives "unsupported"; a host error "failed" with
    // the host's message.
    static QCoro::Task<IconApplyResult> applyIcon(AccentPreset accent, Brightness brightness);

    // (false, false, "AppIcon") when the host gives nothing.
    static QCoro::Task<AppIconStatus> getStatus();

    // Applies the icon of the current look without telling the user; called
    // after every frame of the application. A key already applied, or being
    // applied right now, costs nothing. A look whose apply failed (no
    // handler, a host error, any other failure) is logged once and not tried
    // again until resetSyncState(); the task never fails.
    static QCoro::Task<> syncSilentlyIfDesktop(AccentPreset accent, Brightness brightness);

    // Forgets the last key applied, the key in flight and the failed keys
    // (after the host's icon was reset, and between tests).
    static void resetSyncState();
};

} // namespace orvane

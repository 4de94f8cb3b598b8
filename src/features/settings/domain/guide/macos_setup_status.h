#pragma once

// One snapshot of what the set-up channel's native side reports for the
// permission guide: where the application runs from and the state of the
// four permissions the client relies on.

#include <QString>
#include <QVariant>
#include <optional>

namespace orvane::settings {

// The permission states the guide gives a meaning to; any other text is
// neither granted nor denied.
namespace permission {
inline const QString granted = QStringLiteral("granted");
inline const QString denied = QStringLiteral("denied");
inline const QString notDetermined = QStringLiteral("notDetermined");
// Local network only: asked, no outcome reported yet.
inline const QString requested = QStringLiteral("requested");
// Full disk access only: not needed.
inline const QString optional = QStringLiteral("optional");
} // namespace permission

struct MacOsSetupStatus {
    bool isRunningFromDmg = false;
    bool isInApplications = false;
    QString microphone = permission::notDetermined;
    QString notifications = permission::notDetermined;
    QString localNetwork = permission::notDetermined;
    QString fullDiskAccess = permission::optional;

    // The status of getStatus's answer: none for null, for anything that is
    // no map, and for a map whose permission values or appPath are neither
    // text nor null. The two flags are true only for the boolean true; an
    // absent or null permission takes its default (notDetermined, and
    // optional for full disk access).
    static std::optional<MacOsSetupStatus> fromMap(const QVariant &answer);

    bool operator==(const MacOsSetupStatus &) const = default;
};

} // namespace orvane::settings

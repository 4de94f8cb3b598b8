/*
 * Checks the native side's untyped answer and turns it into a typed status. Wrongly typed
 * permission values or appPath reject the whole answer, while absent or null ones are accepted.
 * The two location flags never reject it. All checks run before the status is filled, so a caller
 * gets a complete status or none.
 */
#include "features/settings/domain/guide/macos_setup_status.h"

#include <QMetaType>
#include <QVariantMap>

namespace orvane::settings {

namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

// The type is checked first because toBool also converts other kinds, such as the number 1, to
// true.
bool exactlyTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// The text, the fallback for null or absent, none for any other kind.
std::optional<QString> stateOf(const QVariantMap &map, const QString &key, const QString &fallback)
{
    // An absent key yields an invalid variant, which isNull treats like an explicit null.
    const QVariant value = map.value(key);
    if (isNull(value))
        return fallback;
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<MacOsSetupStatus> MacOsSetupStatus::fromMap(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = answer.toMap();
    // appPath is checked only for its type; the status does not keep it.
    const QVariant appPath = map.value(QStringLiteral("appPath"));
    if (!isNull(appPath) && appPath.typeId() != QMetaType::QString)
        return std::nullopt;
    const auto microphone = stateOf(map, QStringLiteral("microphone"), permission::notDetermined);
    const auto notifications = stateOf(map, QStringLiteral("notifications"), permission::notDetermined);
    const auto localNetwork = stateOf(map, QStringLiteral("localNetwork"), permission::notDetermined);
    const auto fullDisk = stateOf(map, QStringLiteral("fullDiskAccess"), permission::optional);
    // An empty optional here means a value of the wrong kind, since absent ones already took their
    // fallback. The dereferences below rely on this check.
    if (!microphone || !notifications || !localNetwork || !fullDisk)
        return std::nullopt;
    MacOsSetupStatus status;
    status.isRunningFromDmg = exactlyTrue(map.value(QStringLiteral("isRunningFromDmg")));
    status.isInApplications = exactlyTrue(map.value(QStringLiteral("isInApplications")));
    status.microphone = *microphone;
    status.notifications = *notifications;
    status.localNetwork = *localNetwork;
    status.fullDiskAccess = *fullDisk;
    return status;
}

} // namespace orvane::settings

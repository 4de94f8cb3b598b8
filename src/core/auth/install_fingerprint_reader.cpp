/*
 * Asks the host over a platform channel for the install fingerprint and checks the type of what
 * comes back, treating an unusable answer as no fingerprint.
 */
#include "core/auth/install_fingerprint_reader.h"

#include "core/platform/platform_channels.h"

#include <QVariantMap>

namespace orvane {

QCoro::Task<std::optional<InstallFingerprintRecord>> readInstallFingerprint()
{
    QVariant answer;
    try {
        answer = co_await ChannelRegistry::instance().invokeMethod(QStringLiteral("orvane/macos_setup"),
                                                                   QStringLiteral("getInstallFingerprint"));
    } catch (...) {
        // A failed call is not passed on: callers see the same empty result as for a blank
        // fingerprint.
        co_return std::nullopt;
    }
    if (answer.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = answer.toMap();
    const QVariant fingerprint = map.value(QStringLiteral("fingerprint"));
    if (fingerprint.typeId() != QMetaType::QString)
        co_return std::nullopt;
    const QString text = fingerprint.toString().trimmed();
    if (text.isEmpty())
        co_return std::nullopt;
    const QVariant debug = map.value(QStringLiteral("isDebugBuild"));
    // A missing or non-boolean flag counts as not a debug build, so the record's first member
    // becomes true.
    const bool isDebugBuild = debug.typeId() == QMetaType::Bool && debug.toBool();
    co_return InstallFingerprintRecord{!isDebugBuild, text};
}

} // namespace orvane

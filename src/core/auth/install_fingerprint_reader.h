#pragma once

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// This installation's fingerprint as the session file records it.
struct InstallFingerprintRecord {
    // A mismatch resets the local sign-in state (false in debug builds).
    bool enforce = true;
    // Never empty.
    QString fingerprint;

    bool operator==(const InstallFingerprintRecord &) const = default;
};

// An operation that yields the fingerprint record, or none.
using InstallFingerprintReader = std::function<QCoro::Task<std::optional<InstallFingerprintRecord>>()>;

// The host's reader: getInstallFingerprint on orvane/macos_setup. The
// fingerprint is the answer's text member `fingerprint`, trimmed (missing or
// empty: none); enforced unless `isDebugBuild` is exactly true. Any failure of
// the call, no native handler included, yields none.
QCoro::Task<std::optional<InstallFingerprintRecord>> readInstallFingerprint();

} // namespace orvane

#pragma once

// This computer's identity as a local host of one user, kept in prefs.json
// of the user's local host folder: the fingerprint it registers with, the
// switch, its name and its host record. The host token is kept apart, in the
// keychain; an older file may still hold it (hostToken), read only to move it.

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::localhosts {

struct HostPrefs {
    std::optional<QString> fingerprint;
    bool enabled = false;
    QString displayName;
    std::optional<QString> hostId;
    std::optional<QString> legacyHostToken; // read, never written

    bool operator==(const HostPrefs &) const = default;
};

// Reads prefs.json. A JSON object gives: enabled only when exactly true; the
// trimmed displayName when it is a string not blank (else defaultName);
// hostId and hostToken when they are strings; fingerprint when it is a
// non-empty string. Any other JSON value gives the defaults. Text that is
// not JSON throws JsonParseException.
HostPrefs readHostPrefs(const QByteArray &bytes, const QString &defaultName);

// fingerprint, enabled, displayName, hostId in that order, two-space
// indentation; never the token.
QByteArray writeHostPrefs(const HostPrefs &prefs);

// "hw2_" and the first 32 hex digits of SHA-256 over a fixed prefix, the
// platform, ":" and the machine id trimmed and lower-cased.
QString deriveHardwareFingerprint(const QString &machineId);
// 16 bytes from the system's secure source as 32 lower-case hex digits.
QString randomFingerprint();

// The computer's host name without a trailing ".local" (any case), trimmed,
// cut to 40 characters; defaultLocalHostDisplayName() when nothing is left.
QString displayNameFromHostName(const QString &hostName);

// Names longer than this are refused.
inline constexpr int kMaxHostNameLength = 40;

} // namespace orvane::localhosts

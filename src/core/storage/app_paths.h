#pragma once

#include <QString>
#include <stdexcept>

namespace orvane {

// A failure of the process's own state (for example no HOME), as opposed to bad input.
class StateError : public std::runtime_error {
public:
    explicit StateError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The client's folders and fixed files, all under one application folder.
// Every path is built from HOME with "/" separators.
class AppPaths {
public:
    // The value of HOME; throws StateError when it is absent or empty.
    static QString homeDirectory();
    static QString appSupportDirectory();
    static QString uiPrefsFilePath();
    static QString logFilePath();
    static QString sessionFilePath();
    static QString offlineCacheFilePath();
    static QString offlineCacheDirectory();
    static QString chatDraftsDirectory();
    static QString perfOverlayFilePath();
    static QString localHostRootDirectory();
    static QString localHostUserDirectory(const QString &userId);

    // A user id made safe for a file name, one id to one name: A-Z, a-z,
    // 0-9, '.', '_' and '-' stay, any other character below U+0100 becomes
    // "%XX" and any other "%uXXXX" (upper-case hex). The ids "", "." and ".."
    // (which would be path steps) become "%", "%." and "%..".
    static QString safeUserId(const QString &userId);
    // The name an earlier version used, with every other character as '_'
    // (so "a/b", "a:b" and "a_b" shared one name).
    static QString legacySafeUserId(const QString &userId);
    // prefix + safeUserId(userId) + suffix. When nothing has that name yet
    // but something has the user's earlier name, it is renamed first, so a
    // user keeps what was kept under the earlier name.
    static QString userScopedPath(const QString &prefix, const QString &userId, const QString &suffix = {});

    // Creates the application folder (mode 700) when missing; returns false on failure.
    static bool ensureAppSupportDirectory(QString *error = nullptr);
};

} // namespace orvane

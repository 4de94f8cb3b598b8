/*
 * Works out where the client keeps its data and turns user ids into file names. All locations
 * derive from HOME, read anew on each call, so each path function can throw StateError. Paths for
 * one user go through userScopedPath, which may also rename an existing file or folder on disk.
 * Only ensureAppSupportDirectory reports a missing HOME as a return value.
 */
#include "core/storage/app_paths.h"

#include "core/platform/private_files.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace orvane {

QString AppPaths::homeDirectory()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        throw StateError(QStringLiteral("无法确定用户主目录：HOME 环境变量为空"));
    return home;
}

QString AppPaths::appSupportDirectory()
{
    return homeDirectory() + QStringLiteral("/Library/Application Support/orvane_client");
}

QString AppPaths::uiPrefsFilePath()
{
    return appSupportDirectory() + QStringLiteral("/ui_prefs.json");
}
QString AppPaths::logFilePath()
{
    return appSupportDirectory() + QStringLiteral("/logs/client.log");
}
QString AppPaths::sessionFilePath()
{
    return appSupportDirectory() + QStringLiteral("/session.json");
}
QString AppPaths::offlineCacheFilePath()
{
    return appSupportDirectory() + QStringLiteral("/offline_cache.json");
}
QString AppPaths::offlineCacheDirectory()
{
    return appSupportDirectory() + QStringLiteral("/offline_cache.json.d");
}
QString AppPaths::chatDraftsDirectory()
{
    return appSupportDirectory() + QStringLiteral("/chat_drafts");
}
QString AppPaths::perfOverlayFilePath()
{
    return appSupportDirectory() + QStringLiteral("/perf_overlay");
}
QString AppPaths::localHostRootDirectory()
{
    return appSupportDirectory() + QStringLiteral("/local_host");
}

QString AppPaths::localHostUserDirectory(const QString &userId)
{
    // More than string building: the first call for a user may rename that user's folder from its
    // earlier name.
    return userScopedPath(localHostRootDirectory() + QLatin1Char('/'), userId);
}

namespace {

bool isSafeIdChar(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '_' ||
           u == '-';
}

// "", "." and ".." would name the folder itself or its parent. They get a
// leading "%", which no other safe id holds without two hex digits after it,
// so they meet no other user.
QString guardPathSteps(QString out)
{
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out.prepend(QLatin1Char('%'));
    return out;
}

} // namespace

// Distinct ids get distinct names because '%' is itself escaped, to "%25", and 'u' is no hex
// digit, so the two escape forms cannot be confused. "a/b" gives "a%2Fb", and U+4E2D gives
// "%u4E2D". A character outside the basic plane is two UTF-16 units and gets two escapes.
QString AppPaths::safeUserId(const QString &userId)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(userId.size());
    for (const QChar c : userId) {
        const char16_t u = c.unicode();
        if (isSafeIdChar(u)) {
            out += c;
        } else if (u < 0x100) {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[u >> 4]);
            out += QLatin1Char(kHex[u & 0xf]);
        } else {
            out += QLatin1String("%u");
            // Takes the four hex digits from the highest down, at shifts 12, 8, 4 and 0.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kHex[(u >> shift) & 0xf]);
        }
    }
    return guardPathSteps(std::move(out));
}

QString AppPaths::legacySafeUserId(const QString &userId)
{
    QString out = userId;
    for (QChar &c : out) {
        if (!isSafeIdChar(c.unicode()))
            c = QLatin1Char('_');
    }
    return guardPathSteps(std::move(out));
}

QString AppPaths::userScopedPath(const QString &prefix, const QString &userId, const QString &suffix)
{
    const QString path = prefix + safeUserId(userId) + suffix;
    const QString legacy = prefix + legacySafeUserId(userId) + suffix;
    // Ids made only of safe characters have the same name in both schemes, so the disk is not
    // touched.
    if (legacy == path)
        return path;
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray nativeLegacy = QFile::encodeName(legacy);
    // rename would replace an existing target, so the new name must be absent first. Only ENOENT
    // counts as absent; another error, such as a refused permission, leaves both names alone.
    // lstat looks at the name itself, so even a dangling symbolic link counts as present.
    struct stat st;
    // Taken over by its name once: afterwards only the new name is used. A
    // failed rename leaves the old one in place and the user starts anew.
    if (::lstat(nativePath.constData(), &st) != 0 && errno == ENOENT && ::lstat(nativeLegacy.constData(), &st) == 0)
        ::rename(nativeLegacy.constData(), nativePath.constData());
    return path;
}

bool AppPaths::ensureAppSupportDirectory(QString *error)
{
    // homeDirectory throws when HOME is empty. Callers of this function get false and, if they
    // passed a string for it, the message.
    try {
        return ensurePrivateDir(appSupportDirectory(), error);
    } catch (const StateError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace orvane

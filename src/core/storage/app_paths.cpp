#include "core/storage/app_paths.h"

#include "core/platform/private_files.h"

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
    return localHostRootDirectory() + QLatin1Char('/') + safeUserId(userId);
}

QString AppPaths::safeUserId(const QString &userId)
{
    QString out = userId;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                        u == '_' || u == '-';
        if (!ok)
            c = QLatin1Char('_');
    }
    // "", "." and ".." would name the folder itself or its parent. They get a
    // leading "%", which no other safe id holds, so they meet no other user.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out.prepend(QLatin1Char('%'));
    return out;
}

bool AppPaths::ensureAppSupportDirectory(QString *error)
{
    try {
        return ensurePrivateDir(appSupportDirectory(), error);
    } catch (const StateError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace orvane

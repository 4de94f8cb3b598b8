#pragma once

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace orvane::appupdate {

// The service's answer about the latest release for this platform and build.
struct AppReleaseInfo {
    std::optional<QString> latestVersion;
    std::optional<qint64> latestBuild;
    QString notes;
    bool updateAvailable = false;
    bool mandatory = false;
    std::optional<QString> downloadUrl;
    std::optional<QString> downloadSha256;
    std::optional<qint64> downloadByteSize;
    std::optional<QString> storeUrl;

    // The `appRelease` object; `latest` and `download` count only as objects.
    static AppReleaseInfo fromJson(JsonObject appRelease);
};

// The prompt's texts.
QString updatePromptTitle(const AppReleaseInfo &release);
QString updatePromptSubtitle(const AppReleaseInfo &release, const QString &appLabel);
// "安装包 12.3 MB", or empty without a known size above 0.
QString updateSizeLine(const AppReleaseInfo &release);

// Put off: the snooze names the release's latest build and has not ended.
bool isSnoozed(const AppReleaseInfo &release, std::optional<qint64> snoozedBuild, const QDateTime &until,
               const QDateTime &now);

// Where "下载安装包" leads: the download address, else the store's, else the
// product's web site.
QString downloadAddress(const AppReleaseInfo &release, const QString &website);

// Whether the address may be opened: https with a host only. Its host for the
// line under the button, or the error text.
struct DownloadTarget {
    bool allowed = false;
    QString host;
    QString error;
};
DownloadTarget checkDownloadAddress(const QString &address);

inline constexpr auto productWebsite = "https://orvane.app/download";

} // namespace orvane::appupdate

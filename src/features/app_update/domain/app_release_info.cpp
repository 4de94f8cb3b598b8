/*
 * Reads the service's release answer into plain values and holds the rules the prompt follows: its
 * texts, when a release counts as put off, and which address to open. downloadAddress picks the
 * address and checkDownloadAddress then judges it, whichever source it came from. The functions
 * keep no state; the current time and the fallback site are passed in.
 */
#include "features/app_update/domain/app_release_info.h"

#include "core/json/json_readers.h"

#include <QUrl>

namespace orvane::appupdate {

namespace {

std::optional<JsonObject> objectOrNone(JsonValue value)
{
    if (value.isNull())
        return std::nullopt;
    JsonObject o;
    // A string, number or array here counts as an absent object rather than an error, so the
    // caller skips the whole block and its fields stay unset.
    if (value.element().get(o) != simdjson::SUCCESS)
        return std::nullopt;
    return o;
}

} // namespace

AppReleaseInfo AppReleaseInfo::fromJson(JsonObject o)
{
    AppReleaseInfo r;
    if (const auto latest = objectOrNone(field(o, "latest"))) {
        r.latestVersion = jsonString(field(*latest, "version"), "latest.version");
        r.latestBuild = jsonInt(field(*latest, "build"), "latest.build");
        r.notes = jsonStringOrNull(field(*latest, "notes"), "latest.notes").value_or(QString());
    }
    r.updateAvailable = jsonBool(field(o, "updateAvailable"), "updateAvailable");
    r.mandatory = jsonBool(field(o, "mandatory"), "mandatory");
    if (const auto download = objectOrNone(field(o, "download"))) {
        r.downloadUrl = jsonString(field(*download, "url"), "download.url");
        r.downloadSha256 = jsonStringOrNull(field(*download, "sha256"), "download.sha256");
        r.downloadByteSize = jsonIntOrNull(field(*download, "byteSize"), "download.byteSize");
    }
    r.storeUrl = jsonStringOrNull(field(o, "storeUrl"), "storeUrl");
    return r;
}

QString updatePromptTitle(const AppReleaseInfo &release)
{
    return QStringLiteral("发现新版本 ") + release.latestVersion.value_or(QString());
}

QString updatePromptSubtitle(const AppReleaseInfo &release, const QString &appLabel)
{
    if (release.mandatory)
        return QStringLiteral("当前版本已停止支持，请更新后继续使用");
    return QStringLiteral("当前版本 ") + appLabel;
}

QString updateSizeLine(const AppReleaseInfo &release)
{
    if (!release.downloadByteSize || *release.downloadByteSize <= 0)
        return {};
    // A megabyte here is 1024 × 1024 bytes: 12897485 bytes divided by 1048576 gives 12.3.
    const double mib = double(*release.downloadByteSize) / 1024.0 / 1024.0;
    return QStringLiteral("安装包 ") + QString::number(mib, 'f', 1) + QStringLiteral(" MB");
}

bool isSnoozed(const AppReleaseInfo &release, std::optional<qint64> snoozedBuild, const QDateTime &until,
               const QDateTime &now)
{
    if (!release.latestBuild || !snoozedBuild || !until.isValid())
        return false;
    // The builds must be equal, so a snooze of build 42 does not hold back build 43. The end is
    // exclusive: at exactly `until` the release is shown again.
    return *snoozedBuild == *release.latestBuild && now < until;
}

QString downloadAddress(const AppReleaseInfo &release, const QString &website)
{
    // Presence decides, not content: an empty download address still goes before the store's, and
    // checkDownloadAddress then answers that no address is available.
    if (release.downloadUrl)
        return *release.downloadUrl;
    if (release.storeUrl)
        return *release.storeUrl;
    return website;
}

DownloadTarget checkDownloadAddress(const QString &address)
{
    if (address.isEmpty())
        return {false, {}, QStringLiteral("暂未提供下载地址，请联系管理员。")};
    // Strict mode makes a malformed address invalid instead of letting Qt repair it into something
    // other than what was sent.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return {false, {}, QStringLiteral("下载地址不安全（需要 https），已阻止打开。")};
    return {true, url.host(), {}};
}

} // namespace orvane::appupdate

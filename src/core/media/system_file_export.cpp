/*
 * Asks the host, over one method channel, to save bytes or to show a file, and turns its answer or
 * exception into a plain value. A save sends the bytes inside the call's argument map, sets a
 * failure aside until the try block is left, and otherwise reads the status from the answer map.
 * Showing a file can report only yes or no, so host errors there become false.
 */
#include "core/media/system_file_export.h"

#include "core/media/media_types.h"
#include "core/platform/platform_channels.h"

#include <exception>

namespace orvane {

namespace {

const QString kNoSavePanel = QStringLiteral("当前平台暂未接入系统保存面板。");

// Takes the message before the path, while the struct holds the path first. Both are optional
// strings, so the compiler would not notice if the two were mixed up.
SystemExportResult result(SystemExportStatus status, std::optional<QString> message = std::nullopt,
                          std::optional<QString> path = std::nullopt)
{
    return SystemExportResult{status, std::move(path), std::move(message)};
}

} // namespace

QString SystemFileExport::channelName()
{
    return QStringLiteral("orvane/file_export");
}

QCoro::Task<SystemExportResult> SystemFileExport::saveBytes(QByteArray bytes, QString fileName, QString mimeType)
{
    QVariantMap args{
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("mimeType"), mimeType},
        {QStringLiteral("bytes"), bytes},
    };
    QVariant answer;
    // Set by whichever handler ran; still empty after the try block means that an answer arrived
    // and can be read.
    std::optional<SystemExportResult> failed;
    try {
        auto call = ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("saveFile"), args);
        answer = co_await call;
    } catch (const MissingPluginException &) {
        failed = result(SystemExportStatus::unsupported, kNoSavePanel);
    } catch (const PlatformException &e) {
        // A message of blanks trims to empty, and the error code is shown instead: code "IO" gives
        // 系统保存失败（IO）。
        const QString message = e.message.value_or(QString()).trimmed();
        failed =
            result(SystemExportStatus::failed,
                   message.isEmpty() ? QStringLiteral("系统保存失败（") + e.code + QStringLiteral("）。") : message);
    } catch (const std::exception &e) {
        failed = result(SystemExportStatus::failed, QStringLiteral("系统保存失败：") + QString::fromUtf8(e.what()));
    } catch (...) {
        failed = result(SystemExportStatus::failed, QStringLiteral("系统保存失败：unknown error"));
    }
    if (failed)
        co_return *failed;

    // An answer that is not a map leaves the status empty, which matches neither comparison and
    // ends as unsupported.
    const auto map = variantMap(answer);
    const auto status = map ? variantString(map->value(QStringLiteral("status"))) : std::nullopt;
    if (status == QStringLiteral("saved")) {
        const auto path = variantString(map->value(QStringLiteral("savedPath")));
        if (path && !path->isEmpty())
            co_return result(SystemExportStatus::saved, std::nullopt, *path);
        co_return result(SystemExportStatus::failed, QStringLiteral("系统保存面板未返回有效路径。"));
    }
    if (status == QStringLiteral("cancelled"))
        co_return result(SystemExportStatus::cancelled);
    co_return result(SystemExportStatus::unsupported, kNoSavePanel);
}

QCoro::Task<bool> SystemFileExport::revealInFinder(QString path)
{
    QVariant answer;
    try {
        auto call = ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("revealInFinder"),
                                                             QVariantMap{{QStringLiteral("path"), path}});
        answer = co_await call;
    } catch (const MissingPluginException &) {
        co_return false;
    } catch (const PlatformException &) {
        co_return false;
    }
    // The type is tested first because toBool alone would also accept the number 1 or the string
    // "yes".
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

} // namespace orvane

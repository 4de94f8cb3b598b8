/*
 * Saves bytes through the desktop's file dialog and shows existing files in its file manager. A
 * save passes its checks in a fixed order: the bytes, the presence of a picker, the picker's own
 * availability, then the dialog and the write. Having no way to show a dialog is reported as an
 * unserved method, while a user who backs out gets an ordinary answer.
 */
#include "core/media/native/native_file_export_channel.h"

#include "core/media/media_types.h"
#include "core/media/native/file_manager_reveal.h"
#include "core/media/system_file_export.h"

#include <QDBusConnection>
#include <QFileInfo>

namespace orvane {

NativeFileExportChannel::NativeFileExportChannel(NativeFileExportOptions options)
    : m_picker(options.picker ? *options.picker : defaultFilePicker()), m_reveal(std::move(options.reveal))
{
    // Filled in here so that handle can call m_reveal without a test. The session bus is looked up
    // at each call, not at construction.
    if (!m_reveal) {
        m_reveal = [](QString path) { return revealInFileManager(QDBusConnection::sessionBus(), std::move(path)); };
    }
}

QString NativeFileExportChannel::suggestedName(const QString &fileName)
{
    return suggestedSaveName(fileName);
}

QCoro::Task<QVariant> NativeFileExportChannel::handle(QString method, QVariantMap args)
{
    if (method == QLatin1String("revealInFinder")) {
        const QString path = variantString(args.value(QStringLiteral("path"))).value_or(QString());
        const QFileInfo info(path);
        // A relative path would depend on the process's working directory, so it is refused like
        // an empty or missing one, with false and not an error.
        if (path.isEmpty() || !info.isAbsolute() || !info.exists())
            co_return false;
        auto revealing = m_reveal(info.absoluteFilePath());
        const bool shown = co_await revealing;
        co_return shown;
    }
    if (method != QLatin1String("saveFile"))
        notImplemented(SystemFileExport::channelName(), method);

    const QVariant bytes = args.value(QStringLiteral("bytes"));
    // The type must match exactly, with no conversion from text; an empty byte array passes. A bad
    // call ends here, before any dialog opens.
    if (bytes.typeId() != QMetaType::QByteArray)
        throw PlatformException(QStringLiteral("BAD_ARGUMENT"));
    std::shared_ptr<FilePicker> picker = m_picker; // kept alive across the dialog
    if (!picker)
        notImplemented(SystemFileExport::channelName(), method);
    auto probing = picker->available();
    const bool available = co_await probing;
    if (!available)
        notImplemented(SystemFileExport::channelName(), method);

    const QString fileName = variantString(args.value(QStringLiteral("fileName"))).value_or(QString());
    const QString mimeType = variantString(args.value(QStringLiteral("mimeType"))).value_or(QString());
    std::optional<QString> path;
    bool unanswered = false;
    // Only PickerUnanswered is turned into an unserved method; other exceptions, such as one for a
    // failed write, go on to the caller.
    try {
        auto saving = saveThroughDialog(picker, fileName, mimeType, bytes.toByteArray());
        path = co_await saving;
    } catch (const PickerUnanswered &) {
        unanswered = true;
    }
    // No dialog could be shown after all: as without a picker.
    if (unanswered)
        notImplemented(SystemFileExport::channelName(), method);
    if (!path)
        co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("cancelled")}};
    co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("saved")}, {QStringLiteral("savedPath"), *path}};
}

std::shared_ptr<NativeFileExportChannel> registerNativeFileExportChannel(ChannelRegistry &registry,
                                                                         NativeFileExportOptions options)
{
    auto channel = std::make_shared<NativeFileExportChannel>(std::move(options));
    registry.setMethodHandler(SystemFileExport::channelName(), [channel](QString method, QVariantMap args) {
        return channel->handle(std::move(method), std::move(args));
    });
    return channel;
}

} // namespace orvane

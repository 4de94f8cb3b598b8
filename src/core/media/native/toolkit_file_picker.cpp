/*
 * Shows file dialogs by compiling small QML sources at run time in the engine behind a window. The
 * public methods choose the window and the dialog's properties, then await runDialog(), which
 * creates the dialog, opens it and suspends until it is accepted, rejected or destroyed. The
 * selected URLs are read only after acceptance and reduced to local paths. Because the QML is
 * compiled when needed, a missing QtQuick.Dialogs module shows up as a component that is not
 * ready; dialogsInstalled() remembers that answer for the whole process.
 */
#include "core/media/native/toolkit_file_picker.h"

#include "core/logging/app_logger.h"
#include "core/networking/latch.h"
#include "core/platform/platform_channels.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

// QtQuick.Dialogs' FileDialog.fileMode.
enum FileMode { modeOpenFile = 0, modeOpenFiles = 1, modeSaveFile = 2 };

// The source sets no properties; mode, title and folder are passed in when the object is created,
// so opening and saving share this text.
const char kFileDialog[] = "import QtQuick\nimport QtQuick.Dialogs\nFileDialog {}\n";
// What the dialog Qt Quick draws itself needs: without it Qt 6.4 fails inside
// open(), so the module counts as missing.
const char kDialogsProbe[] =
    "import QtQuick\nimport QtQuick.Dialogs\nimport QtQuick.Layouts\nimport Qt.labs.folderlistmodel\nFileDialog {}\n";
const char kFolderDialog[] = "import QtQuick\nimport QtQuick.Dialogs\nFolderDialog {}\n";

// The engine that made the window or one of its items.
QQmlEngine *engineOf(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    // A window created from C++ has no QML engine of its own, although the items inside it may
    // have one. The search then walks the item tree level by level, starting at the content item.
    if (QQmlEngine *engine = qmlEngine(window))
        return engine;
    QList<QQuickItem *> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (!item)
            continue;
        if (QQmlEngine *engine = qmlEngine(item))
            return engine;
        items += item->childItems();
    }
    return nullptr;
}

// The dialog's component, compiled in the window's engine; not ready (with
// the errors logged once) when the module is missing.
std::unique_ptr<QQmlComponent> component(QQmlEngine *engine, const char *source)
{
    auto made = std::make_unique<QQmlComponent>(engine);
    // The text is compiled from memory; the URL only gives it a base address and a name in error
    // messages.
    made->setData(source, QUrl(QStringLiteral("qrc:/orvane/toolkit-file-dialog.qml")));
    if (!made->isReady()) {
        // One flag serves all sources, so after the first failure later ones are not logged, even
        // for another dialog.
        static bool logged = false;
        if (!std::exchange(logged, true))
            AppLogger::instance().warn(QStringLiteral("无法打开系统文件对话框"), made->errorString().trimmed());
    }
    return made;
}

// Whether QtQuick.Dialogs can be imported here; asked once, in the engine of
// `window` when there is one, else in an engine made for the question (the
// answer must not wait for the first window: callers remember it).
bool dialogsInstalled(QQuickWindow *window)
{
    // Both answers are kept, so a module installed while the application runs is noticed only
    // after a restart.
    static std::optional<bool> known;
    if (known)
        return *known;
    if (QQmlEngine *engine = engineOf(window)) {
        known = component(engine, kDialogsProbe)->isReady();
    } else {
        QQmlEngine probe;
        // The temporary component is destroyed at the end of this statement, before the engine it
        // was made in.
        known = component(&probe, kDialogsProbe)->isReady();
    }
    return *known;
}

// The standard location may name a folder that was never created, such as a missing Pictures
// folder; the dialog then starts in the home folder.
QUrl folderUrl(QStandardPaths::StandardLocation where)
{
    const QString path = QStandardPaths::writableLocation(where);
    return QUrl::fromLocalFile(QDir(path).exists() ? path : QDir::homePath());
}

QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

// Hears how one dialog ended: accepted, rejected, or gone with its window.
class ToolkitDialogAnswer : public QObject {
    Q_OBJECT
public:
    bool accepted = false;
    Latch done;

public Q_SLOTS:
    void onAccepted()
    {
        // Set before the latch, since runDialog() reads it once it resumes.
        accepted = true;
        done.set();
    }
    // Leaves `accepted` as it is. The slot therefore also suits the dialog's destruction: a dialog
    // destroyed after being accepted does not turn into a rejected one.
    void onRejected() { done.set(); }
};

namespace {

struct DialogResult {
    bool accepted = false;
    QList<QUrl> urls; // selectedFiles, selectedFile or selectedFolder, as the dialog has them
};

// The dialog's choice: every selected file, else the one selected file or folder.
QList<QUrl> choiceOf(const QObject &dialog)
{
    // Reading a property the dialog does not have gives an invalid variant, which converts to an
    // empty value. That lets one function serve FileDialog and FolderDialog. The single properties
    // count only while the list is empty, so a file is not listed twice.
    QList<QUrl> urls = dialog.property("selectedFiles").value<QList<QUrl>>();
    for (const char *one : {"selectedFile", "selectedFolder"}) {
        const QUrl url = dialog.property(one).toUrl();
        if (urls.isEmpty() && url.isValid() && !url.isEmpty())
            urls.append(url);
    }
    return urls;
}

// Shows the dialog of `source` with `properties` over `window` and waits
// until it closes; what was chosen is read from it when it was accepted.
QCoro::Task<DialogResult> runDialog(QPointer<QQuickWindow> window, const char *source, QVariantMap properties)
{
    // Needs a window with a QML engine. The two checks up front throw PickerUnanswered, meaning no
    // dialog could be shown; later errors in building the dialog throw pickerFailure.
    QQmlEngine *engine = engineOf(window);
    if (!engine)
        throw PickerUnanswered(QStringLiteral("no window to open a file dialog over"));
    if (!dialogsInstalled(window))
        throw PickerUnanswered(QStringLiteral("QtQuick.Dialogs is not installed"));
    const std::unique_ptr<QQmlComponent> made = component(engine, source);
    if (!made->isReady())
        throw pickerFailure(made->errorString());
    // The value is wrapped as a QWindow pointer, the type the dialog's parentWindow property has,
    // and not as a QQuickWindow pointer.
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(window.data()));
    QPointer<QObject> dialog = made->createWithInitialProperties(properties);
    if (!dialog)
        throw pickerFailure(made->errorString());
    // Goes with the window if the window goes first.
    dialog->setParent(window);
    auto answer = std::make_unique<ToolkitDialogAnswer>();
    // The dialog's C++ type is not known here, so its signals are connected by name. All
    // connections are made before open(), so that even an immediate end is heard.
    QObject::connect(dialog, SIGNAL(accepted()), answer.get(), SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), answer.get(), SLOT(onRejected()));
    QObject::connect(dialog, &QObject::destroyed, answer.get(), &ToolkitDialogAnswer::onRejected);
    QMetaObject::invokeMethod(dialog, "open");
    // If the dialog ended inside open(), the latch has already fired and waiting for it would
    // hang.
    if (!answer->done.isSet()) {
        auto closed = qCoro(&answer->done, &Latch::fired);
        co_await closed;
    }
    DialogResult out;
    // The guarded pointer is null when the dialog was destroyed in the meantime. Its choice can no
    // longer be read, so the result counts as not accepted.
    out.accepted = answer->accepted && dialog;
    if (out.accepted)
        out.urls = choiceOf(*dialog);
    // This code may be running inside one of the dialog's own signals, so the dialog is deleted
    // from the event loop and not on the spot.
    if (dialog)
        dialog->deleteLater();
    co_return out;
}

} // namespace

ToolkitFilePicker::ToolkitFilePicker(WindowFn window) : m_window(std::move(window)) {}

ToolkitFilePicker::~ToolkitFilePicker() = default;

QQuickWindow *ToolkitFilePicker::activeWindow()
{
    // The focus window is null while another application has the focus, and it may be a window
    // that is not Qt Quick; both cases fall through to the visible windows.
    if (auto *focused = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

QCoro::Task<bool> ToolkitFilePicker::available()
{
    co_return dialogsInstalled(m_window ? m_window() : activeWindow());
}

QCoro::Task<QStringList> ToolkitFilePicker::openFiles(Filter filter, bool multiple, QStringList extensions)
{
    QVariantMap properties{{QStringLiteral("fileMode"), multiple ? modeOpenFiles : modeOpenFile}};
    if (filter == Filter::images) {
        properties.insert(QStringLiteral("title"), QStringLiteral("选择图片"));
        properties.insert(QStringLiteral("nameFilters"),
                          QStringList{QStringLiteral("图片 (*.jpg *.jpeg *.png *.webp *.gif *.heic *.heif "
                                                     "*.JPG *.JPEG *.PNG *.WEBP *.GIF *.HEIC *.HEIF)")});
        properties.insert(QStringLiteral("currentFolder"), folderUrl(QStandardPaths::PicturesLocation));
    } else {
        properties.insert(QStringLiteral("title"), QStringLiteral("选择文件"));
        properties.insert(QStringLiteral("currentFolder"), folderUrl(QStandardPaths::HomeLocation));
    }
    // Replaces any image filter set above. The extensions "pdf" and "txt" give the single entry
    // "文件 (*.pdf *.PDF *.txt *.TXT)".
    if (!extensions.isEmpty()) {
        QStringList globs;
        for (const QString &extension : extensions)
            globs << QStringLiteral("*.") + extension.toLower() << QStringLiteral("*.") + extension.toUpper();
        properties.insert(QStringLiteral("nameFilters"),
                          QStringList{QStringLiteral("文件 (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')')});
    }
    auto showing = runDialog(m_window ? m_window() : activeWindow(), kFileDialog, properties);
    const DialogResult result = co_await showing;
    if (!result.accepted)
        co_return QStringList();
    co_return localPaths(result.urls);
}

QCoro::Task<std::optional<QString>> ToolkitFilePicker::saveFile(QString suggestedName, QString mimeType)
{
    Q_UNUSED(mimeType);
    const QUrl folder = folderUrl(QStandardPaths::DocumentsLocation);
    const QVariantMap properties{
        {QStringLiteral("fileMode"), modeSaveFile},
        {QStringLiteral("title"), QStringLiteral("保存文件")},
        {QStringLiteral("currentFolder"), folder},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(suggestedName))},
    };
    auto showing = runDialog(m_window ? m_window() : activeWindow(), kFileDialog, properties);
    const DialogResult result = co_await showing;
    if (!result.accepted)
        co_return std::nullopt;
    const QStringList paths = localPaths(result.urls);
    // Accepted, but without a local path: an error, so that callers do not mistake it for a
    // cancelled dialog.
    if (paths.isEmpty())
        throw pickerFailure(QStringLiteral("no local file chosen"));
    co_return paths.first();
}

QCoro::Task<std::optional<QString>> ToolkitFilePicker::openFolder(QString title)
{
    // No fileMode is passed, because FolderDialog has no such property.
    const QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("currentFolder"), folderUrl(QStandardPaths::HomeLocation)},
    };
    auto showing = runDialog(m_window ? m_window() : activeWindow(), kFolderDialog, properties);
    const DialogResult result = co_await showing;
    if (!result.accepted)
        co_return std::nullopt;
    const QStringList paths = localPaths(result.urls);
    if (paths.isEmpty())
        throw pickerFailure(QStringLiteral("no local folder chosen"));
    co_return paths.first();
}

} // namespace orvane

#include "toolkit_file_picker.moc"

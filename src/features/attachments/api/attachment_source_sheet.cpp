/*
 * Turns the device's media capabilities into the rows of a bottom sheet, opens that sheet and
 * translates its answer back into an AttachmentSource. Rows and answer are tied together by the
 * source's name: rowValues puts it into each choice's value, and awaitAttachmentSource parses the
 * value the promise delivers. C++ callers and the QML singleton share the same functions, so equal
 * flags give equal rows.
 */
#include "features/attachments/api/attachment_source_sheet.h"

#include "shared/widgets/route/orvane_modal_requests.h"

#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

#include <qcoro/qcorosignal.h>

namespace orvane {

QString attachmentSourceName(AttachmentSource source)
{
    switch (source) {
    case AttachmentSource::camera:
        return QStringLiteral("camera");
    case AttachmentSource::gallery:
        return QStringLiteral("gallery");
    case AttachmentSource::files:
        // Leaves the switch for the final return, so every path returns a name, even for a value
        // outside the enumerators.
        break;
    }
    return QStringLiteral("files");
}

std::optional<AttachmentSource> attachmentSourceFromName(const QString &name)
{
    // Compares against attachmentSourceName, so the names are spelled in one place. A new
    // enumerator must join this list too, or its name parses to nothing. The match is exact:
    // "Camera" finds no source.
    for (AttachmentSource s : {AttachmentSource::camera, AttachmentSource::gallery, AttachmentSource::files}) {
        if (attachmentSourceName(s) == name)
            return s;
    }
    return std::nullopt;
}

bool hasAnyAttachmentSource(const MediaCapabilities &capabilities)
{
    return capabilities.camera || capabilities.gallery || capabilities.files;
}

QList<AttachmentSourceRow> attachmentSourceRows(const MediaCapabilities &capabilities, bool imagesOnly)
{
    QList<AttachmentSourceRow> rows;
    if (capabilities.camera)
        rows.append({AttachmentSource::camera,
                     QStringLiteral("attachment-source-camera"),
                     QStringLiteral("拍照"),
                     {},
                     QStringLiteral("camera")});
    if (capabilities.gallery)
        rows.append({AttachmentSource::gallery,
                     QStringLiteral("attachment-source-gallery"),
                     QStringLiteral("从相册选择"),
                     {},
                     QStringLiteral("photo-library")});
    // With all three capabilities and imagesOnly set, the result is camera and gallery; with files
    // as the sole capability it is an empty list.
    if (capabilities.files && !imagesOnly)
        rows.append({AttachmentSource::files, QStringLiteral("attachment-source-files"), QStringLiteral("选择文件"),
                     QStringLiteral("PDF、表格、文档等"), QStringLiteral("folder")});
    return rows;
}

QString attachmentSourceSubtitle(bool imagesOnly)
{
    return imagesOnly ? QStringLiteral("拍照或从相册选择") : QStringLiteral("图片会自动压缩后上传，其他文件按原样上传");
}

QString defaultAttachmentSourceTitle()
{
    return QStringLiteral("添加附件");
}

namespace {

QVariantList rowValues(const MediaCapabilities &capabilities, bool imagesOnly)
{
    QVariantList out;
    for (const AttachmentSourceRow &row : attachmentSourceRows(capabilities, imagesOnly)) {
        out.append(QVariant::fromValue(
            AttachmentSourceChoice{row.key, row.title, row.subtitle, row.icon, attachmentSourceName(row.source)}));
    }
    return out;
}

// One compiled view per engine, kept for the engine's life.
QQmlComponent *sheetComponent(QQuickItem *context)
{
    QQmlEngine *engine = qmlEngine(context);
    // An item that no QML engine created has no engine of its own, so the root navigator's engine
    // is tried next.
    if (!engine)
        engine = qmlEngine(OrvaneNavigator::rootOf(context));
    return engineComponent(engine, QUrl(QStringLiteral("qrc:/Orvane/Attachments/AttachmentSourceSheetView.qml")));
}

} // namespace

OrvanePromise *showAttachmentSourceSheet(QQuickItem *context, const MediaCapabilities &capabilities, bool imagesOnly,
                                         const QString &title)
{
    static OrvaneModals modals;
    // The null check comes first because sheetComponent looks up the engine through the context.
    // Without a component no sheet opens, and the caller still gets a promise, a dismissed one.
    QQmlComponent *component = context ? sheetComponent(context) : nullptr;
    if (!component)
        return OrvanePromise::dismissed(context);
    // Trimming serves the test alone: "   " gives the default title, while " Photo " is shown with
    // its spaces.
    const QString shownTitle = title.trimmed().isEmpty() ? defaultAttachmentSourceTitle() : title;
    return modals.showOrvaneBottomSheet(context, component,
                                        {{QStringLiteral("title"), shownTitle},
                                         {QStringLiteral("subtitle"), attachmentSourceSubtitle(imagesOnly)},
                                         {QStringLiteral("rows"), rowValues(capabilities, imagesOnly)}});
}

QCoro::Task<std::optional<AttachmentSource>> awaitAttachmentSource(QPointer<OrvanePromise> promise)
{
    const std::optional<QVariant> value = co_await awaitModal(promise);
    // No value means no decision; a value that names no known source also ends as nothing, through
    // attachmentSourceFromName.
    if (!value)
        co_return std::nullopt;
    co_return attachmentSourceFromName(value->toString());
}

OrvanePromise *AttachmentSourceSheet::show(QQuickItem *context, bool camera, bool gallery, bool files, bool imagesOnly,
                                           const QString &title)
{
    MediaCapabilities caps;
    caps.camera = camera;
    caps.gallery = gallery;
    caps.files = files;
    return showAttachmentSourceSheet(context, caps, imagesOnly, title);
}

QVariantList AttachmentSourceSheet::rows(bool camera, bool gallery, bool files, bool imagesOnly) const
{
    MediaCapabilities caps;
    caps.camera = camera;
    caps.gallery = gallery;
    caps.files = files;
    // Built by the same helper that fills the sheet opened by show(), but opens nothing itself.
    return rowValues(caps, imagesOnly);
}

} // namespace orvane

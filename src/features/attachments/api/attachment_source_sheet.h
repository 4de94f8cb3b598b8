#pragma once

#include "core/media/media_types.h"
#include "features/attachments/api/attachment_models.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

#include <QQuickItem>

namespace orvane {

// One row of the source sheet.
struct AttachmentSourceRow {
    AttachmentSource source = AttachmentSource::files;
    QString key;      // objectName of the row
    QString title;    // the row's label
    QString subtitle; // empty for none
    QString icon;     // AttachmentGlyph name
    bool operator==(const AttachmentSourceRow &) const = default;
};

// "camera", "gallery", "files": what the sheet's promise completes with.
QString attachmentSourceName(AttachmentSource source);
std::optional<AttachmentSource> attachmentSourceFromName(const QString &name);

// Whether the device can pick from anywhere at all; callers skip the sheet otherwise.
bool hasAnyAttachmentSource(const MediaCapabilities &capabilities);
// The rows the device can offer, camera, album, files in that order; the file
// row only when not asking for images.
QList<AttachmentSourceRow> attachmentSourceRows(const MediaCapabilities &capabilities, bool imagesOnly);
QString attachmentSourceSubtitle(bool imagesOnly);
QString defaultAttachmentSourceTitle();

// Opens the source sheet over `context`'s navigator. The promise completes with
// the source's name, or without a decision when the sheet is dismissed.
OrvanePromise *showAttachmentSourceSheet(QQuickItem *context, const MediaCapabilities &capabilities, bool imagesOnly,
                                         const QString &title = {});

// Waits for a sheet's answer: the chosen source, or nothing when dismissed
// (or when the promise went away without an answer).
QCoro::Task<std::optional<AttachmentSource>> awaitAttachmentSource(QPointer<OrvanePromise> promise);

// One row of the source sheet as QML reads it; `value` is the source's name.
class AttachmentSourceChoice {
    Q_GADGET
    QML_VALUE_TYPE(attachmentSourceChoice)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString value MEMBER value FINAL)

public:
    QString key;
    QString title;
    QString subtitle;
    QString icon;
    QString value;
    bool operator==(const AttachmentSourceChoice &) const = default;
};

// The sheet for QML callers.
class AttachmentSourceSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentSourceSheet(QObject *parent = nullptr) : QObject(parent) {}

    // The promise completes with "camera", "gallery" or "files", undefined when dismissed.
    Q_INVOKABLE orvane::OrvanePromise *show(QQuickItem *context, bool camera, bool gallery, bool files, bool imagesOnly,
                                            const QString &title = {});
    // [{key, title, subtitle, icon, value}] for the view.
    Q_INVOKABLE QVariantList rows(bool camera, bool gallery, bool files, bool imagesOnly) const;
};

} // namespace orvane

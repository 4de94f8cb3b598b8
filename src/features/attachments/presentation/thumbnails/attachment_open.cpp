/*
 * Passes requests to open attachments on to handlers that the application installs in one shared
 * table. The free functions check that a handler is present and log a warning when it is not, so
 * the handlers must be set before a view can open anything. AttachmentViewOpener converts QML
 * values for the image viewer, while FilePillOpener also tracks whether its file is still being
 * opened and reports failures.
 */
#include "features/attachments/presentation/thumbnails/attachment_open.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge_exception.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"

#include <QLoggingCategory>
#include <QQuickItem>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcOpen, "orvane.attachments.open")

AttachmentOpenHandlers &handlers()
{
    // Built on first use, so installing handlers does not depend on static initialisation order.
    static AttachmentOpenHandlers h;
    return h;
}

} // namespace

AttachmentOpenHandlers setAttachmentOpenHandlers(AttachmentOpenHandlers next)
{
    return std::exchange(handlers(), std::move(next));
}

void openImageViewer(QQuickItem *context, const QString &scope, const QList<AttachmentMeta> &images, int index)
{
    // An index outside the list is dropped silently: with three images, 0 to 2 pass and 3 does
    // not.
    if (images.isEmpty() || index < 0 || index >= images.size())
        return;
    if (!handlers().openImageViewer) {
        qCWarning(lcOpen) << "no image viewer to open" << images.size() << "images";
        return;
    }
    handlers().openImageViewer(context, scope, images, index);
}

QCoro::Task<> openAttachment(QQuickItem *context, QString scope, AttachmentMeta meta)
{
    if (!handlers().openAttachment) {
        qCWarning(lcOpen) << "no opener for attachment" << meta.id;
        co_return;
    }
    // A copy: the handler may be replaced while the file opens.
    auto handler = handlers().openAttachment;
    co_await handler(context, std::move(scope), std::move(meta));
}

QCoro::Task<std::optional<PickedMedia>> openAnnotationPage(QQuickItem *context, QString fileName, QString path)
{
    if (!handlers().openAnnotationPage) {
        qCWarning(lcOpen) << "no annotation page";
        co_return std::nullopt;
    }
    // If the handler is a lambda coroutine, its captures live in this function object, which
    // therefore has to last until the await ends.
    auto handler = handlers().openAnnotationPage;
    const std::optional<PickedMedia> result = co_await handler(context, std::move(fileName), std::move(path));
    co_return result;
}

void AttachmentViewOpener::openImages(QQuickItem *context, const QString &scope, const QVariantList &images, int index)
{
    openImageViewer(context, scope, attachmentsFromValues(images), index);
}

bool FilePillOpener::open(QQuickItem *context, const QString &scope, const QVariant &attachment)
{
    if (m_opening)
        return false;
    const std::optional<AttachmentMeta> meta = attachmentFromValue(attachment);
    if (!meta)
        return false;
    // Set before run(), which may finish without suspending; the reverse order would then leave
    // the flag stuck at true. Returning true means the opening was started, not that it succeeded.
    setOpening(true);
    run(context, scope, *meta);
    return true;
}

QCoro::Task<> FilePillOpener::run(QPointer<QQuickItem> context, QString scope, AttachmentMeta meta)
{
    // This object and the context item may both be destroyed during the await, hence the guarded
    // pointers and the parameters taken by value.
    QPointer<FilePillOpener> self(this);
    try {
        co_await openAttachment(context.data(), std::move(scope), std::move(meta));
    } catch (const ApiException &e) {
        // The opener reports its own failures; one it lets through is shown here.
        if (self && context)
            ActionFeedback::reportError(std::make_exception_ptr(e));
    } catch (const MediaBridgeException &e) {
        // Rewrapped with the same code and message, so bridge failures reach the user through the
        // same feedback path.
        if (self && context)
            ActionFeedback::reportError(std::make_exception_ptr(ApiException(e.code(), e.message())));
    } catch (const std::exception &e) {
        qCWarning(lcOpen) << "opening failed:" << e.what();
    }
    // Reached after success and after each failure handled above, so the pill accepts taps again.
    if (self)
        self->setOpening(false);
}

void FilePillOpener::setOpening(bool opening)
{
    if (m_opening == opening)
        return;
    m_opening = opening;
    emit openingChanged();
}

} // namespace orvane

/*
 * Loads the preview of one link for QML and then its image. build() fetches the preview through
 * the repository and starts loadImage() detached, so the texts can appear before the picture does.
 * The text getters read the notifier's state, while the image address and file are kept in
 * members.
 */
#include "features/previews/application/link_preview_controller.h"

#include "core/actions/action_state.h"
#include "core/providers/provider_registry.h"
#include "features/previews/data/link_preview_repository.h"

#include <QPointer>

namespace orvane::previews {

LinkPreviewController::LinkPreviewController()
{
    connect(this, &NotifierObject::changed, this, &LinkPreviewController::previewChanged);
}

QCoro::Task<std::optional<LinkPreview>> LinkPreviewController::build(Ref ref, QString url)
{
    m_link = url;
    const auto repository = ref.watch(linkPreviewRepositoryProvider);
    // The controller may be destroyed during the wait, so its members are touched afterwards only
    // through this guard.
    QPointer<LinkPreviewController> self(this);
    const LinkPreview preview = co_await repository->fetch(url);
    if (preview.status != LinkPreviewStatus::ready || !preview.hasContent())
        co_return std::nullopt;
    const std::optional<QString> image = repository->absoluteImageUrl(preview);
    if (self) {
        // Set before the preview is returned, because hasImage has no signal of its own and is
        // announced by previewChanged.
        self->m_imageUrl = image;
        if (image)
            spawnDetached(self, self->loadImage(*image), "load a link preview image");
    }
    co_return preview;
}

QCoro::Task<> LinkPreviewController::loadImage(QString imageUrl)
{
    QPointer<LinkPreviewController> self(this);
    const auto repository = ref().read(linkPreviewRepositoryProvider);
    const std::optional<QString> file = co_await repository->image(imageUrl);
    if (!self || !file)
        co_return;
    self->m_imageSource = QUrl::fromLocalFile(*file);
    emit self->imageChanged();
}

// Two layers are tested: the load must have produced a value, and that value must hold a preview.
bool LinkPreviewController::shown() const
{
    return state().hasValue() && state().value().has_value();
}

QString LinkPreviewController::title() const
{
    return shown() ? state().value()->title : QString();
}

QString LinkPreviewController::description() const
{
    return shown() ? state().value()->description : QString();
}

QString LinkPreviewController::siteName() const
{
    return shown() ? state().value()->siteName : QString();
}

void registerPreviewProviders(ProviderRegistry &registry)
{
    // The name check lets this be called again on a registry that already has the providers.
    if (!registry.contains(linkPreviewRepositoryProvider.name()))
        registry.add(linkPreviewRepositoryProvider);
    if (!registry.contains(linkPreviewProvider.name()))
        registry.add(linkPreviewProvider);
}

} // namespace orvane::previews

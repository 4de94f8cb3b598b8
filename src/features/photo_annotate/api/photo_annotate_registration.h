#pragma once

#include "core/platform/platform_channels.h"
#include "core/providers/provider_registry.h"

namespace orvane::photoannotate {

// The channel, the store and the export queue; skips any already entered.
void registerPhotoAnnotateProviders(ProviderRegistry &registry);

// The host side of "orvane/photo_annotate" served in-process: previews
// ("getPreviewForFile" {sourcePath, maxEdge, cacheDir} -> {previewPath,
// originalWidth, originalHeight}, decoded on a worker). This desktop has no
// photo album, so "renderAndSaveToAlbum" has no handler and the client
// renders the photo itself.
void registerPhotoAnnotateNativeChannel(ChannelRegistry &registry);

} // namespace orvane::photoannotate

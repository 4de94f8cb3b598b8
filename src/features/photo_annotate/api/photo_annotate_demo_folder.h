#pragma once

// The development run's photo folder (make run makes one in the build tree):
// the hub opens it when no folder is stored. Empty in every other run.

#include "core/providers/provider.h"
#include "core/providers/provider_container.h"

#include <QString>
#include <memory>

namespace orvane::photoannotate {

inline const Provider<QString> photoAnnotateDemoFolderProvider{"photoAnnotateDemoFolder",
                                                               [](Ref &) { return std::make_shared<QString>(); }};

// Before the container's first use; an empty folder changes nothing.
inline void usePhotoAnnotateDemoFolder(ProviderContainer &container, const QString &folder)
{
    if (!folder.isEmpty())
        container.override(photoAnnotateDemoFolderProvider, std::make_shared<QString>(folder));
}

} // namespace orvane::photoannotate

/*
 * Closes the route an item belongs to through its navigator, handing back the path on accept and
 * no result on cancel; when no navigator is found, nothing happens.
 */
#include "features/identity/presentation/avatar/avatar_crop_closer.h"

#include "shared/widgets/route/orvane_navigator.h"

namespace orvane::identity {

void AvatarCropCloser::accept(QQuickItem *item, const QString &path) const
{
    if (OrvaneNavigator *navigator = OrvaneNavigator::of(item))
        navigator->popWith(path);
}

void AvatarCropCloser::cancel(QQuickItem *item) const
{
    if (OrvaneNavigator *navigator = OrvaneNavigator::of(item))
        navigator->pop();
}

} // namespace orvane::identity

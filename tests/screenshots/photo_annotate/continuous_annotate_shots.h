#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The photo tool's providers and a signed-in user with a space.
void preparePhotoAnnotate(test::PageHarness &page);
// A batch of five painted photos in the temporary HOME, opened at the first.
QVariantMap continuousAnnotateOpening(test::PageHarness &page);

} // namespace orvane::screenshots

#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// A signed-in user's cache with a dozen pictures of several colours and
// sizes, three voice clips and a few files, written as downloads write them.
void prepareCachePages(test::PageHarness &page);
// The picture category's page.
QVariantMap cacheImagePageProperties(test::PageHarness &page);
// The voice category's page, the newest clip playing (the "playing" demo).
QVariantMap cacheVoicePageProperties(test::PageHarness &page);

} // namespace orvane::screenshots

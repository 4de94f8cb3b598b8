#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots::storageshots {

// Signed in with the demo storage on the service and a cache on this device
// (pictures, voice, a video, documents and thumbnails).
void prepare(test::PageHarness &page);
// The same with the storage chart switched on in the porcelain or the sunlit
// skin (fixed settings that are never written).
void prepareChartPorcelain(test::PageHarness &page);
void prepareChartSunlit(test::PageHarness &page);
// The cloud files page for every file, as the storage page opens it.
QVariantMap allFiles(test::PageHarness &page);

} // namespace orvane::screenshots::storageshots

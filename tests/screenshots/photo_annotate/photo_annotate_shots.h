#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// 相册标注 over a folder of twelve painted photos: three saved (marked), one
// whose save failed, the folder remembered as the last one opened.
void preparePhotoAnnotateHub(test::PageHarness &page);

} // namespace orvane::screenshots

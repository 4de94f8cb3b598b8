#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The appearance settings with the night schedule on (22:00 to 07:00), the
// mint wallpaper a little darkened and the "较大" font size.
void prepareAppearance(test::PageHarness &page);

} // namespace orvane::screenshots

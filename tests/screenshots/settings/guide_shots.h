#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The permission guide after a launch from the disk image: the disk-image
// card, the install row to move, a microphone not asked yet, notifications
// on, a local-network request without an outcome and the optional full disk
// access; with the "开始使用" button.
void prepareSetupGuideFromDiskImage(test::PageHarness &page);
QVariantMap setupGuideLaunchProperties(test::PageHarness &page);
// From the personal hub on this desktop: installed, everything granted.
void prepareSetupGuideInstalled(test::PageHarness &page);

} // namespace orvane::screenshots

#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The voice overlay locked and cancelling, and a bubble mid-playback, on a
// stand-in host that records and plays nothing.
QVariantMap chatVoiceShot(test::PageHarness &page);
// An album stack of four images and the send preview of three, made here.
QVariantMap chatImagesShot(test::PageHarness &page);

} // namespace orvane::screenshots

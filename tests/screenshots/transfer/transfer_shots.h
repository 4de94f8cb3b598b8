#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// 隔空快传 with a picked file, two devices on the network and four transfers:
// an offer coming in, a face-to-face offer being fetched, a received file and
// an offer waiting for its peer.
void prepareTransferSheet(test::PageHarness &page);
// 隔空快传 before anything: no file, nobody on the network, no transfers.
void prepareEmptyTransferSheet(test::PageHarness &page);

} // namespace orvane::screenshots

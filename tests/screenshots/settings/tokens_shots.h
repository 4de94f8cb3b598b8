#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Signed in with the demo account's personal access tokens: one active, one
// expired, one revoked.
void preparePersonalTokens(test::PageHarness &page);

} // namespace orvane::screenshots

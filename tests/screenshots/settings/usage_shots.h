#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Signed in with the development service's demo usage: 24.5 credits, below
// the warning line, after 45 movements.
void prepareComputeUsage(test::PageHarness &page);
// The same with an ample balance of 120 credits.
void prepareAmpleComputeUsage(test::PageHarness &page);

} // namespace orvane::screenshots

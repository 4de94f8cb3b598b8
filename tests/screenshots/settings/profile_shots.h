#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots::profileshots {

// Signed in as a user with a nickname, a user code, a preset avatar and
// the tide ring.
void prepare(test::PageHarness &page);

} // namespace orvane::screenshots::profileshots

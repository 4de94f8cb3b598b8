#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The 本机引擎 console of a running host: two engines, two bots (one paused),
// a scanned and a hand-added workspace, a daemon log, and a second computer
// of the account, offline with three bound bots.
void prepareLocalHostConsole(test::PageHarness &page);

} // namespace orvane::screenshots

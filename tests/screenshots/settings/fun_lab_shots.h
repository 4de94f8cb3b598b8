#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// 不要点 signed in, with the chart on (porcelain, opaque black, 45 %) and the
// ticket style on (industrial, sound off).
void prepareFunLab(test::PageHarness &page);

} // namespace orvane::screenshots

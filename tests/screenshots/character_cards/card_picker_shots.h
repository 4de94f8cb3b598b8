#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The demo library of the development service (two own cards, one with the
// cover of an imported image card, and three templates), signed in.
void prepareCharacterCardPicker(test::PageHarness &page);

} // namespace orvane::screenshots

#pragma once

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots::stickershots {

// Signed in as a user whose sticker has a two-colour ground, a text colour
// and the cursive font.
void prepare(test::PageHarness &page);

} // namespace orvane::screenshots::stickershots

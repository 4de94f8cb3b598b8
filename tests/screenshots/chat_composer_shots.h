#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The hall's composer with a quote, a mention target, four waiting images
// (one at full quality) and the inline "@" list open.
void prepareChatComposer(test::PageHarness &page);
QVariantMap chatComposerShot(test::PageHarness &page);

} // namespace orvane::screenshots

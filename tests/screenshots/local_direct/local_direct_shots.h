#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The standalone on-device bots: two bots in the list, the editor of one,
// and its private chat with a reply halfway through streaming.
void prepareLocalDirectPages(test::PageHarness &page);
QVariantMap localDirectEditedBot(test::PageHarness &page);

} // namespace orvane::screenshots

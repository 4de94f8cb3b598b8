#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The demo hall with its on-device bot: a question to it, its answer posted
// as the bot in two messages, a second question, and the activity strip
// while the bot is streaming the next answer.
void prepareHallAnswer(test::PageHarness &page);
QVariantMap hallAnswer(test::PageHarness &page);

} // namespace orvane::screenshots

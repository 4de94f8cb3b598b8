#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The demo hall's bots on their cards (a hosted bot, a local bridge with its
// console, an on-device bot), the hall's command bar after "/", the bots'
// activity strip, and the composer tray of a direct chat.
void prepareBotCards(test::PageHarness &page);
QVariantMap botCards(test::PageHarness &page);

} // namespace orvane::screenshots

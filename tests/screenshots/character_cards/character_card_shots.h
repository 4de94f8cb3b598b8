#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// 角色卡库 of the demo account: the demo cards and templates, and four more
// cards, two with painted covers and two with typographic faces (one of
// them without a description, one without a name).
void prepareCharacterCards(test::PageHarness &page);
// The editor opened on the demo's imported image card (its cover stored).
QVariantMap characterCardEditorSeed(test::PageHarness &page);

} // namespace orvane::screenshots

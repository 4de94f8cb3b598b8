#pragma once

#include "support/page/page_harness.h"

#include <QVariantMap>

namespace orvane::screenshots {

// A hall's room list with every kind of row, for the room rows shot: its
// properties ("rowModel").
QVariantMap chatRoomRowsDemo(test::PageHarness &page);

} // namespace orvane::screenshots

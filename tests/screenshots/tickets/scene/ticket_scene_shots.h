#pragma once

#include <QString>
#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// A ticket scene held at a stage: "feeding", "printed" (with its stamp),
// "tearing" (a receipt) or "sent" (an order ticket sent to two people).
QVariantMap ticketSceneProperties(test::PageHarness &page, const QString &stage);

} // namespace orvane::screenshots

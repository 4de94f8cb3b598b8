#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Signed in, with a space name for the watermark's 组织 line.
void prepareAnnotationPage(test::PageHarness &page);
// A 4:3 site photo, opened on the page; with `drawn`, a stroke, an arrow, a
// frame, a mosaic patch, a caption and the watermark are on it already.
QVariantMap annotationPageDrawn(test::PageHarness &page);
QVariantMap annotationPagePlain(test::PageHarness &page);

} // namespace orvane::screenshots

#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// One page of the screenshot list: a QML file from a module's resources,
// the window sizes that matter for it, and an optional demo to open first
// (a name the page's openDemo(name) knows).
struct Page {
    QString name;
    QString url;
    std::vector<QSize> sizes;
    QString demo;
    // Grow the window to the page's contentHeight (long scrolling pages).
    bool fullHeight = false;
    // Before the page loads: providers to register, demo data, a sign-in.
    std::function<void(test::PageHarness &)> prepare;
    // The page's properties, once prepared.
    std::function<QVariantMap(test::PageHarness &)> properties;
};

// Every page, one line each (screenshot_pages.cpp).
const std::vector<Page> &pages();

struct Shot {
    QString path;
    bool ok = false;
    QString error;
};

// Renders every page (or the ones whose name contains `filter`) in light
// and dark into `outDir`; returns what was written.
std::vector<Shot> renderAll(const QString &outDir, const QString &filter = {});
// Opens one page in a window for a person to use (the --show switch).
int show(const QString &name, QSize size, bool dark);

} // namespace orvane::screenshots

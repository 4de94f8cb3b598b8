#include "screenshot_runner.h"

#include "support/page/page_harness.h"

#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

namespace orvane::screenshots {
namespace {

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens a page's demo by name: a page declares openDemo(name) with a typed
// name (a string) or an untyped one (a variant), and the call must match it.
void openDemo(QObject *root, const QString &demo)
{
    const QMetaObject *meta = root->metaObject();
    if (meta->indexOfMethod("openDemo(QString)") >= 0)
        QMetaObject::invokeMethod(root, "openDemo", Q_ARG(QString, demo));
    else
        QMetaObject::invokeMethod(root, "openDemo", Q_ARG(QVariant, demo));
}

// Every page is shown the way the tests show it: through the page harness,
// with a provider container, the fake service and a signed-in user where the
// page's preparation asks for them.
Shot renderOne(const Page &page, QSize size, bool dark, const QString &outDir)
{
    Shot shot;
    test::PageHarness harness(size);
    harness.serveAsTheClient();
    harness.setDark(dark);
    if (page.prepare)
        page.prepare(harness);
    QQuickItem *root = harness.loadUrl(QUrl(page.url), page.properties ? page.properties(harness) : QVariantMap());
    if (!root) {
        shot.error = harness.loadErrors();
        return shot;
    }
    wait(150);
    if (page.fullHeight) {
        const double h = root->property("contentHeight").toDouble();
        if (h > size.height())
            harness.resize(QSize(size.width(), int(std::min(h, 9000.0))));
        wait(150);
    }
    if (!page.demo.isEmpty()) {
        openDemo(root, page.demo);
        wait(900); // the modal's entrance and its rows
    } else {
        wait(400);
    }
    const QImage image = harness.grab();
    QDir().mkpath(outDir);
    shot.path = QStringLiteral("%1/%2_%3x%4_%5.png")
                    .arg(outDir, page.name)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    shot.ok = !image.isNull() && image.save(shot.path);
    if (!shot.ok)
        shot.error = QStringLiteral("could not grab or save");
    return shot;
}

} // namespace

std::vector<Shot> renderAll(const QString &outDir, const QString &filter)
{
    std::vector<Shot> shots;
    for (const Page &page : pages()) {
        if (!filter.isEmpty() && !page.name.contains(filter))
            continue;
        for (const QSize &size : page.sizes)
            for (const bool dark : {false, true})
                shots.push_back(renderOne(page, size, dark, outDir));
    }
    AppTheme::appliedTokens().set(std::nullopt);
    return shots;
}

int show(const QString &name, QSize size, bool dark)
{
    const Page *found = nullptr;
    for (const Page &page : pages())
        if (page.name == name)
            found = &page;
    if (!found)
        return 2;
    // The page as the screenshots render it (the harness's container, the
    // fake service, the page's preparation), in a window on the screen.
    test::PageHarness harness(size);
    harness.serveAsTheClient();
    harness.setDark(dark);
    if (found->prepare)
        found->prepare(harness);
    QQuickItem *root =
        harness.loadUrl(QUrl(found->url), found->properties ? found->properties(harness) : QVariantMap());
    if (!root)
        return 1;
    harness.window().show();
    if (!found->demo.isEmpty())
        openDemo(root, found->demo);
    return QGuiApplication::exec();
}

} // namespace orvane::screenshots

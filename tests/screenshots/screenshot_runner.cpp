#include "screenshot_runner.h"

#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace orvane::screenshots {
namespace {

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void useTheme(bool dark)
{
    AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(dark ? Brightness::dark : Brightness::light)));
}

Shot renderOne(const Page &page, QSize size, bool dark, const QString &outDir)
{
    Shot shot;
    useTheme(dark);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Pages without a backdrop of their own show on the theme's background.
    if (const auto &tokens = AppTheme::appliedTokens().value())
        view.setColor(tokens->palette().background);
    view.resize(size);
    view.setSource(QUrl(page.url));
    if (view.status() != QQuickView::Ready) {
        shot.error = view.errors().value(0).toString();
        return shot;
    }
    view.show();
    QElapsedTimer timer;
    timer.start();
    while (!view.isExposed() && timer.elapsed() < 5000)
        wait(20);
    wait(150);
    QQuickItem *root = view.rootObject();
    if (page.fullHeight) {
        const double h = root->property("contentHeight").toDouble();
        if (h > size.height())
            view.resize(size.width(), int(std::min(h, 9000.0)));
        wait(150);
    }
    if (!page.demo.isEmpty()) {
        QMetaObject::invokeMethod(root, "openDemo", Q_ARG(QVariant, page.demo));
        wait(900); // the modal's entrance and its rows
    } else {
        wait(400);
    }
    const QImage image = view.grabWindow();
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
    useTheme(dark);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size);
    view.setSource(QUrl(found->url));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    if (!found->demo.isEmpty())
        QMetaObject::invokeMethod(view.rootObject(), "openDemo", Q_ARG(QVariant, found->demo));
    return QGuiApplication::exec();
}

} // namespace orvane::screenshots

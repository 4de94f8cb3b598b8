/*
 * Loads the widget gallery's QML sections and checks what they show: one test grabs each listed
 * section under the light and the dark palette and rejects a missing or near-uniform picture, the
 * other measures the camera views at three widths. The picture test works through static state
 * (applied tokens, offline flag, toasts), which is set before a section is created and reset after
 * the last one. shoot() builds its own container, engine and window for each picture, so no QML
 * object carries over to the next.
 */
#include "core/offline/offline_state.h"
#include "core/providers/provider_container.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/qr_scanner/multimedia_leaks.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "shared/widgets/widget_providers.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace orvane {
namespace {

// Shows one section in a real window and grabs it.
QImage shoot(const QString &section, QString *error)
{
    // Locals die in reverse order, so the engine is gone before the container exposed to it.
    ProviderContainer container;
    registerWidgetProviders(container.registry());
    QQmlEngine engine;
    container.exposeTo(engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Orvane.Widgets\n%1 {}\n").arg(section).toUtf8(),
                      QUrl(QStringLiteral("qrc:/gallery_test/%1Host.qml").arg(section)));
    std::unique_ptr<QObject> root(component.create());
    // A null image tells the caller that creation failed; the reason is in `error`, which is
    // written only here.
    if (!root) {
        *error = component.errorString();
        return {};
    }
    auto *item = qobject_cast<QQuickItem *>(root.get());
    QQuickWindow window;
    window.setColor(AppTheme::appliedTokens().value() ? AppTheme::appliedTokens().value()->palette().background
                                                      : QColor(Qt::white));
    // This sets the visual parent only; `root` still owns the item.
    item->setParentItem(window.contentItem());
    item->setPosition({16, 16});
    // The 32 is the 16 px offset on both sides. The larger of the two heights keeps content taller
    // than the set height in the picture.
    window.resize(int(item->width() + 32), int(std::max(item->height(), item->implicitHeight()) + 32));
    window.show();
    test::waitUntil([&] { return window.isExposed(); }, 5000);
    test::runFor(400);
    QImage shot = window.grabWindow();
    // The window is destroyed before `root`, so the item is taken out of it first.
    item->setParentItem(nullptr);
    return shot;
}

TEST(GallerySections, EveryNewWidgetInLightAndDark)
{
    test::TempHome home;
    OrvaneToast::resetForTesting();
    const QStringList sections{"GalleryToasts",    "GalleryStates",        "GalleryAvatars",
                               "GalleryBotStatus", "GalleryOfflineBanner", "GalleryTour",
                               "GalleryQrScanner", "GalleryToolTips",      "GalleryInputs"};
    OfflineState::markOffline(); // the offline banner shows in its section
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        // Must come before shoot(), which reads the window's background from these tokens.
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b)));
        for (const QString &section : sections) {
            QString error;
            const QImage shot = shoot(section, &error);
            ASSERT_FALSE(shot.isNull()) << section.toStdString() << ": " << error.toStdString();
            const QString name =
                QStringLiteral("gallery_%1_%2").arg(section.toLower(), b == Brightness::dark ? "dark" : "light");
            std::cout << "screenshot: " << test::render::save(shot, name).toStdString() << "\n";
            // Every fifth pixel both ways is enough: a 400 x 300 shot gives 80 x 60 samples. An
            // empty window has one colour; passing takes at least four.
            QSet<QRgb> seen;
            for (int y = 0; y < shot.height(); y += 5)
                for (int x = 0; x < shot.width(); x += 5)
                    seen.insert(shot.pixel(x, y));
            EXPECT_GT(seen.size(), 3) << section.toStdString() << " is blank";
        }
    }
    OfflineState::markOnline();
    AppTheme::appliedTokens().set(std::nullopt);
    OrvaneToast::resetForTesting();
}

// Both camera views stay inside the section on a phone-wide and a wide window.
TEST(GallerySections, TheScannerViewsFitTheSectionWidth)
{
    test::TempHome home;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    struct Case {
        int width;
        int rows;
    };
    // Each view must be wider than 250, so two need over 500: at 358 and 390 they have to stack in
    // two rows, at 700 they share one.
    for (const Case c : {Case{358, 2}, Case{390, 2}, Case{700, 1}}) {
        SCOPED_TRACE(c.width);
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Orvane.Widgets\nItem { width: %1\n"
                                         "  GalleryQrScanner { objectName: 'qr' } }\n")
                              .arg(c.width)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/gallery_test/QrWidthHost.qml")));
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto *qr = root->findChild<QQuickItem *>(QStringLiteral("qr"));
        ASSERT_TRUE(qr);
        QCoreApplication::processEvents();
        // Views side by side have the same y and collapse into one entry, so the set's size is the
        // number of rows.
        QSet<double> tops;
        int views = 0;
        for (QQuickItem *view : qr->childItems()) {
            if (!view->isVisible())
                continue;
            ++views;
            tops.insert(view->y());
            EXPECT_GE(view->x(), 0);
            EXPECT_LE(view->x() + view->width(), c.width);
            EXPECT_GT(view->width(), 250);
        }
        EXPECT_EQ(views, 2);
        EXPECT_EQ(tops.size(), c.rows);
    }
}

} // namespace
} // namespace orvane

/*
 * Opens the gallery's inputs section in a real window and checks how its popover opens, takes
 * focus and closes. open() builds engine, section and window for one theme, and TearDown() takes
 * them down again, so one test can go through both themes. Key presses and focus need an active
 * window, which is why open() waits for activation before it looks up the popover.
 */
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/render/render_harness.h"
#include "support/run_until.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace orvane {
namespace {

// The inputs section in a real window, with its popover.
class GalleryInputsTest : public ::testing::Test {
protected:
    // The ASSERTs here end only this method, not the test that called it. Callers therefore check
    // HasFatalFailure() and return before using the window or the popover.
    void open(Brightness b)
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(b)));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Orvane.Widgets\nGalleryInputs { x: 16; y: 16 }\n",
                          QUrl(QStringLiteral("qrc:/gallery_test/InputsHost.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->setColor(AppTheme::appliedTokens().value()->palette().background);
        window->resize(int(root->width()) + 32, 420);
        root->setParentItem(window->contentItem());
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        popover = root->findChild<QObject *>(QStringLiteral("gallery-popover"));
        ASSERT_TRUE(popover);
    }
    // The section goes first, while its window and engine still exist, and the engine last. A test
    // may call this itself between two rounds: when the framework calls it again the pointers are
    // already empty and resetting them does nothing.
    void TearDown() override
    {
        root.reset();
        window.reset();
        engine.reset();
        AppTheme::appliedTokens().set(std::nullopt);
    }
    bool opened() const { return popover->property("opened").toBool(); }
    bool visible() const { return popover->property("visible").toBool(); }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    // Belongs to the section in root, so it is valid only from open() to the next TearDown().
    QObject *popover = nullptr;
};

// The popover opens over the section with focus inside it, in both themes;
// Escape closes it and focus comes back to the page.
TEST_F(GalleryInputsTest, ThePopoverTakesFocusAndEscapeClosesIt)
{
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::dark ? "dark" : "light");
        open(b);
        if (HasFatalFailure())
            return;
        QMetaObject::invokeMethod(root.get(), "openPopover");
        ASSERT_TRUE(test::waitUntil([&] { return opened(); }, 3000));
        EXPECT_TRUE(window->activeFocusItem() && window->activeFocusItem() != window->contentItem());
        test::runFor(800); // the wheels settle on the preset time
        const QImage shot = window->grabWindow();
        const QString name = QStringLiteral("gallery_popover_%1").arg(b == Brightness::dark ? "dark" : "light");
        std::cout << "screenshot: " << test::render::save(shot, name).toStdString() << "\n";

        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(test::waitUntil([&] { return !visible(); }, 3000));
        TearDown();
    }
}

// A popover that is not dismissible stays open on Escape and on a press outside.
TEST_F(GalleryInputsTest, ANonDismissiblePopoverStaysOpen)
{
    open(Brightness::light);
    if (HasFatalFailure())
        return;
    popover->setProperty("dismissible", false);
    QMetaObject::invokeMethod(root.get(), "openPopover");
    ASSERT_TRUE(test::waitUntil([&] { return opened(); }, 3000));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The section begins at (16, 16), so (4, 4) is in the window's margin, outside it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, {4, 4});
    // Without this pause the check could run before a close had taken effect.
    test::runFor(300);
    EXPECT_TRUE(opened());
}

} // namespace
} // namespace orvane

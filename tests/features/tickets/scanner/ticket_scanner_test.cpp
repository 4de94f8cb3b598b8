// 扫描任务票 pushed on a real navigator: the codes of a frame as the camera
// view hands them on (through its scanner), what closes the page with an id,
// what turns it to its warning look, a covered page, and the back button.
#include "core/qr/qr_code.h"
#include "features/tickets/application/scanner/ticket_scanner_controller.h"
#include "shared/widgets/qr_scanner/multimedia_leaks.h" // the scanner page opens the camera
#include "shared/widgets/qr_scanner/qr_scanner.h"
#include "shared/widgets/qr_scanner/qr_scanner_controller.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QPainter>
#include <QQmlComponent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

const QString kId = QStringLiteral("7f3a2b10-4c5d-4e6f-8a9b-0c1d2e3f4a5b");
// The payload carries the id in upper case while kId is lower case, so a test that expects kId
// back also checks that the page lowers the id before answering with it.
const QString kTicket = QStringLiteral("ORVANE:TASK:") + kId.toUpper();
const QString kNormalHint = QStringLiteral("将票面左下角的二维码对准相机，轻点画面可对焦");
const QString kWarningHint = QStringLiteral("未识别为任务票，请对准票面左下角的二维码。");

// Builds what the scanner reports for one frame without needing an image. A std::nullopt entry is
// a code that was found but gave no text, and an empty list is a frame with no codes at all.
QrCapture capture(std::initializer_list<std::optional<QString>> codes)
{
    QrCapture c;
    c.codes = codes;
    return c;
}

// Call open() once, then push() as often as needed. The harness is declared before the components,
// so they are destroyed first, while the engine they were given still exists.
struct ScannerPage {
    test::PageHarness page;
    OrvaneNavigator *nav = nullptr;
    std::unique_ptr<QQmlComponent> scannerComponent;
    std::unique_ptr<QQmlComponent> plainComponent;

    bool open()
    {
        // The cast gives null both when the file fails to load and when its root is not a
        // navigator. The load errors go into the failure message, because the test itself only
        // sees false.
        nav = qobject_cast<OrvaneNavigator *>(
            page.loadUrl(QUrl(QStringLiteral("qrc:/ticket-scanner-test/ScannerOpener.qml"))));
        if (!nav) {
            ADD_FAILURE() << page.loadErrors().toStdString();
            return false;
        }
        scannerComponent = std::make_unique<QQmlComponent>(
            &page.engine(), QUrl(QStringLiteral("qrc:/Orvane/Tickets/TicketScannerPage.qml")));
        plainComponent = std::make_unique<QQmlComponent>(&page.engine());
        // A blank page to lie under or over the scanner. It is built from inline text, and the URL
        // only gives that text a place to resolve against.
        plainComponent->setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/ticket-scanner-test/Plain.qml")));
        // The expectation prints the QML errors. The returned flag then lets ASSERT_TRUE(s.open())
        // stop the test before a broken component is pushed.
        EXPECT_TRUE(scannerComponent->isReady()) << scannerComponent->errorString().toStdString();
        return scannerComponent->isReady();
    }

    // Pushes the scanner as the plaza does; its camera is a scanner fed by hand.
    // The route's answer, kept by a spy: the promise is deleted once settled.
    struct Opened {
        std::unique_ptr<QSignalSpy> result;
        QQuickItem *item = nullptr;
        TicketScannerController *controller = nullptr;
        ManualQrScanner *camera = nullptr;
    };
    // Can return partly filled: without the page item, controller and camera stay null too, and
    // camera is also null when no scanner view is found. Callers therefore assert the pointers
    // they use.
    Opened push()
    {
        Opened o;
        // The spy is attached before the wait below runs, so an answer that arrives during that
        // wait is still recorded.
        o.result = std::make_unique<QSignalSpy>(nav->orvaneRoute(scannerComponent.get(), QStringLiteral("scan-ticket")),
                                                &OrvanePromise::settledWith);
        // The page is looked up afresh at each poll, under the top route only, so a scanner lying
        // beneath another page is not mistaken for the new one.
        if (!page.waitUntil([&] {
                OrvaneRoute *top = nav->currentRoute();
                o.item = top ? top->findChild<QQuickItem *>(QStringLiteral("TicketScannerPage")) : nullptr;
                return o.item != nullptr;
            }))
            return o;
        o.controller = o.item->property("controller").value<TicketScannerController *>();
        auto *view = o.item->findChild<QrScannerController *>();
        if (view) {
            auto camera = std::make_unique<ManualQrScanner>();
            // The raw pointer has to be taken before the scanner is moved into the view. It owns
            // nothing, so it is for use only while the page is there.
            o.camera = camera.get();
            view->setScanner(std::move(camera));
            view->start();
        }
        return o;
    }
    bool settled(const Opened &o)
    {
        return page.waitUntil([&] { return !o.result->isEmpty(); });
    }
    // settledWith carries the answer first and then whether the page was closed with one. An
    // unsettled route and an answer without an id both read as an empty string here, so check
    // settled() or decided() as well.
    static QString value(const Opened &o) { return o.result->isEmpty() ? QString() : o.result->at(0).at(0).toString(); }
    static bool decided(const Opened &o) { return !o.result->isEmpty() && o.result->at(0).at(1).toBool(); }
};

TEST(TicketScannerPage, TheFirstTicketCodeOfAFrameClosesThePageWithItsIdElseItWarns)
{
    ScannerPage s;
    ASSERT_TRUE(s.open());
    struct Case {
        const char *name;
        QrCapture codes;
        std::optional<QString> id; // none: the page stays, in its warning look
    };
    const QString link = QStringLiteral("https://example.cn/t/") + kId;
    // Matching is case-sensitive: a lower-case id fails even after the right prefix. A frame with
    // no codes warns just like a wrong code, while a ticket in second place still wins over a link
    // or a textless code before it.
    const std::vector<Case> cases{
        {"a link, then a ticket", capture({link, kTicket}), kId},
        {"a code without text, then a ticket", capture({std::nullopt, kTicket}), kId},
        {"a ticket in lower case", capture({QStringLiteral("orvane:task:") + kId}), std::nullopt},
        {"the id in lower case", capture({QStringLiteral("ORVANE:TASK:") + kId}), std::nullopt},
        {"another prefix", capture({QStringLiteral("ORVANE:TICKET:") + kId.toUpper()}), std::nullopt},
        {"a code without text", capture({std::nullopt}), std::nullopt},
        {"a frame without codes", capture({}), std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ScannerPage::Opened o = s.push();
        // A failed assertion here ends the whole test, not just this case, so the cases after it
        // do not run.
        ASSERT_TRUE(o.controller && o.camera);
        EXPECT_FALSE(o.controller->invalid());
        EXPECT_EQ(o.controller->hintText(), kNormalHint);
        emit o.camera->captured(k.codes);
        if (k.id) {
            ASSERT_TRUE(s.settled(o));
            EXPECT_TRUE(ScannerPage::decided(o));
            EXPECT_EQ(ScannerPage::value(o), *k.id);
            EXPECT_FALSE(o.controller && o.controller->invalid());
        } else {
            // No wait separates the emit from these checks, so the page has to judge a frame
            // within the signal itself.
            EXPECT_TRUE(o.controller->invalid());
            EXPECT_EQ(o.controller->hintText(), kWarningHint);
            EXPECT_EQ(o.controller->hintIcon(), u"error-outline");
            // Only the departure from white is checked, which leaves the warning colour free to
            // change.
            EXPECT_NE(o.item->property("frameColor").value<QColor>(), QColor(Qt::white));
            EXPECT_TRUE(o.result->isEmpty()) << "the page stays open";
            // A page that warned does not close by itself, so the test pops it. That pop must
            // settle the route too, or a caller would wait forever.
            s.nav->pop();
            ASSERT_TRUE(s.settled(o));
        }
        // The cases share one navigator. Waiting for depth 1 keeps a leaving scanner from being
        // found by the next push().
        ASSERT_TRUE(s.page.waitUntil([&] { return s.nav->depth() == 1; }));
    }
}

TEST(TicketScannerPage, AfterTheWarningATicketStillClosesThePageOnceInLowerCase)
{
    ScannerPage s;
    ASSERT_TRUE(s.open());
    // Something below the scanner, so that a second close would show.
    s.nav->orvaneRoute(s.plainComponent.get(), QStringLiteral("below"));
    ScannerPage::Opened o = s.push();
    ASSERT_TRUE(o.controller && o.camera);

    emit o.camera->captured(capture({QStringLiteral("你好")}));
    // The right prefix alone is not enough: "short" is no id, so this frame must leave the warning
    // on.
    emit o.camera->captured(capture({QStringLiteral("ORVANE:TASK:short")}));
    ASSERT_TRUE(o.controller->invalid());
    // Three tickets arrive before the event loop runs again: the same one twice, then one whose id
    // starts with 00000000. Only the first may count, so the answer must be kId and the route must
    // settle once.
    emit o.camera->captured(capture({kTicket}));
    emit o.camera->captured(capture({kTicket}));
    emit o.camera->captured(capture({QStringLiteral("ORVANE:TASK:00000000-4C5D-4E6F-8A9B-0C1D2E3F4A5B")}));
    ASSERT_TRUE(s.settled(o));
    EXPECT_TRUE(o.controller->handled());
    EXPECT_TRUE(o.controller->invalid()) << "the warning look stays until the page has gone";
    ASSERT_TRUE(s.page.waitUntil([&] { return s.nav->depth() == 2; }));
    // Gives a late second close time to happen. It would take "below" away as well and bring the
    // depth from 2 to 1.
    test::runFor(100);
    EXPECT_EQ(o.result->count(), 1);
    EXPECT_EQ(ScannerPage::value(o), kId);
    EXPECT_EQ(s.nav->depth(), 2) << "only the scanner left";
    EXPECT_EQ(s.nav->currentRoute()->name(), u"below");
}

TEST(TicketScannerPage, ACoveredPageIgnoresWhatTheCameraReads)
{
    ScannerPage s;
    ASSERT_TRUE(s.open());
    ScannerPage::Opened o = s.push();
    ASSERT_TRUE(o.controller && o.camera);
    s.nav->orvaneRoute(s.plainComponent.get(), QStringLiteral("over"));
    // The opener's first page, the scanner and the cover make three.
    ASSERT_EQ(s.nav->depth(), 3);

    emit o.camera->captured(capture({QStringLiteral("https://example.cn")}));
    emit o.camera->captured(capture({kTicket}));
    test::runFor(50);
    // Neither frame leaves a trace: the link does not warn and the ticket is not taken. Nor is the
    // ticket kept for later, since the page needs a new capture once it is uncovered.
    EXPECT_FALSE(o.controller->invalid());
    EXPECT_FALSE(o.controller->handled());
    EXPECT_TRUE(o.result->isEmpty());
    EXPECT_EQ(s.nav->depth(), 3);

    // Uncovered again, it reads codes.
    s.nav->pop();
    ASSERT_TRUE(s.page.waitUntil([&] { return s.nav->depth() == 2; }));
    emit o.camera->captured(capture({kTicket}));
    ASSERT_TRUE(s.settled(o));
    EXPECT_EQ(ScannerPage::value(o), kId);
}

TEST(TicketScannerPage, AFrameOfAPrintedTicketIsReadThroughTheCamerasDecoder)
{
    ScannerPage s;
    ASSERT_TRUE(s.open());
    ScannerPage::Opened o = s.push();
    ASSERT_TRUE(o.controller && o.camera);
    // A photo of the ticket's code: small, turned, on grey.
    const QImage code = QrCode::encode(kTicket).renderImage({6, 4, Qt::black, Qt::white});
    QImage frame(720, 540, QImage::Format_RGB32);
    frame.fill(QColor(120, 120, 120));
    {
        QPainter p(&frame);
        // The origin moves to the middle of the 720 by 540 frame, so the rotation turns the code
        // about its own centre. Drawing from minus half its size then keeps it centred.
        p.translate(360, 270);
        p.rotate(-9);
        p.drawImage(-code.width() / 2, -code.height() / 2, code);
    }
    // Goes in as an image instead of an emitted capture, so the decoding runs too and has to find
    // the tilted code by itself.
    o.camera->feedFrame(frame);
    ASSERT_TRUE(s.settled(o));
    EXPECT_EQ(ScannerPage::value(o), kId);
}

TEST(TicketScannerPage, TheBackButtonLeavesWithoutAnId)
{
    ScannerPage s;
    ASSERT_TRUE(s.open());
    ScannerPage::Opened o = s.push();
    ASSERT_TRUE(o.controller);
    QQuickItem *back = o.item->findChild<QQuickItem *>(QStringLiteral("ticket-scanner-back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->property("label").toString(), u"返回");
    s.page.grab();
    test::runFor(500); // the push transition
    s.page.click(back);
    ASSERT_TRUE(s.settled(o));
    EXPECT_FALSE(ScannerPage::decided(o));
    // Reads the raw QVariant because value() would turn a missing id and an empty one into the
    // same empty string.
    EXPECT_FALSE(o.result->at(0).at(0).isValid()) << "no id";
}

} // namespace
} // namespace orvane::tickets

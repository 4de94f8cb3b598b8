// The transfer sheet in the page harness against the fake service: one sheet
// at a time whoever opens it, the picker before a send, the peers of a space
// with presence asked once, the QR code it draws read back by two decoders, a
// scanned offer confirmed before it is fetched, the error-tone toast of an
// unusable code, and the opening of the sheet on a new incoming offer.

#include "../application/transfer_harness.h"
#include "core/qr/qr_decoder.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/presence/api/presence_registration.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/application/transfer_openings.h"
#include "features/transfer/application/transfer_sheet_controller.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/domain/qr_transfer_payload.h"
#include "features/transfer/presentation/transfer_qr_code_item.h"
#include "shared/widgets/qr_scanner/multimedia_leaks.h" // the scanner dialog opens the camera
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_small_features.h"
#include "support/page/loader_requests.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

using test::runUntil;

// Makes file contents in which misplaced blocks show up. Bytes 0, 1 and 2 are 0, 13 and 26; byte
// 256 is 1 and not 0 again, because the shifted index adds one for every 256 bytes. The sequence
// repeats after 65536 bytes.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + (i >> 8));
    return bytes;
}

// Counts the visible items with this object name, nested ones included. A hidden item ends the
// descent, so nothing below it is counted.
int countShown(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return 0;
    int n = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countShown(child, name);
    return n;
}

// A visible item showing exactly this text (a button of a kit dialog).
QQuickItem *shownWithText(QQuickItem *item, const QString &text)
{
    if (!item || !item->isVisible())
        return nullptr;
    // The item is tested before its children, so a button with a text property is found before a
    // label drawn inside it. An item without that property yields an empty string, so an empty
    // search text would match almost at once.
    if (item->property("text").toString() == text)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = shownWithText(child, text))
            return found;
    return nullptr;
}

// Joins a page, a fake service and a relay into one client. Tests either load the host page and
// click through it, or use openSheet to drive the sheet's controller without any QML.
class TransferSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProviderRegistry &registry = page.container().registry();
        registerOrvaneProviders(registry);
        presence::registerPresenceProviders(registry);
        registerTransferProviders(registry);
        // The feed needs the container with its providers registered. Tests set the nearby peers
        // through it instead of discovering them on a network.
        lan = std::make_unique<harness::LanPeersFeed>(page.container());
        user = page.signInWithDemo();
        ASSERT_TRUE(user);
        // The relay port is tied to the signed-in user's id, so the sign-in has to come first, and
        // the port has to exist before the controller is built from it.
        port = relay.port(user->id);
        page.container().override(transferControllerProvider, [this](Ref &) {
            return std::make_shared<TransferController>(harness::loopbackDeps(port));
        });
        // Read after the override, so this is the loopback controller that the sheets share. Tests
        // look at its sessions directly.
        controller = page.container().read(transferControllerProvider);
        ASSERT_TRUE(controller);
    }
    void TearDown() override
    {
        // Drops the subscriptions held by the test before the shared toast and gate state is
        // reset.
        watches.clear();
        OrvaneToast::resetForTesting();
        // The gate is one object for the whole process. A test that ends with its sheet open would
        // otherwise leave it taken, and the next test could not open a sheet.
        TransferSheetGate::instance()->release();
    }

    // Returns the controller for one space, or for no space when the id is empty. The subscription
    // is kept in watches, so the provider stays watched until TearDown.
    TransferSheetController *openSheet(const QString &orvaneId)
    {
        watches.push_back(page.container().watch(transferSheetProvider(orvaneId)));
        return page.container().notifier(transferSheetProvider(orvaneId));
    }
    // Writes a patterned file under the home directory and returns its path. The file is closed on
    // return, so its contents are complete before anyone hashes or sends it. An existing file of
    // that name is overwritten.
    QString makeFile(const QString &name, qint64 size)
    {
        const QString dir = QDir::homePath() + QStringLiteral("/out");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(patterned(size));
        return path;
    }
    // Builds one entry in the shape the pickFiles channel method answers with. The name is the
    // last part of the path, and the type is the same generic one for all files.
    QVariantMap picked(const QString &path)
    {
        return {{QStringLiteral("path"), path},
                {QStringLiteral("name"), path.section(QLatin1Char('/'), -1)},
                {QStringLiteral("mimeType"), QStringLiteral("application/octet-stream")}};
    }
    // Counts the batch queries the fake service has received so far, so a test can show that a
    // reload added none.
    int presenceBatches()
    {
        int n = 0;
        for (const test::FakeRequest &r : page.service().requests())
            n += r.path == QLatin1String("/presence/batch") ? 1 : 0;
        return n;
    }
    // Joins name and badge into one string, such as 林小满/在线, so a single comparison covers who is
    // listed and why.
    QStringList peerNames(TransferSheetController *sheet)
    {
        QStringList out;
        for (const TransferPeerRow &row : sheet->peerRows().rows())
            out << row.displayName + QLatin1Char('/') + row.badge;
        return out;
    }

    // Declared first and so destroyed last: the feed, the controller and the subscriptions all
    // hang on its container.
    test::PageHarness page{QSize(420, 860)};
    test::FakeMethodChannel media{ChannelRegistry::instance(), QStringLiteral("orvane/media")};
    harness::Relay relay;
    std::unique_ptr<harness::LanPeersFeed> lan;
    std::shared_ptr<harness::RelayPort> port;
    test::FakeAccount *user = nullptr;
    std::shared_ptr<TransferController> controller;
    std::vector<Subscription> watches;
};

// One sheet at a time, compiled when it first opens: a page with an opener
// loads none of the sheet's files before.
TEST_F(TransferSheetTest, OneSheetAtATimeWhoeverOpensIt)
{
    test::LoaderRequests requests;
    page.engine().addUrlInterceptor(&requests);
    // Runs before requests is destroyed, also when an assertion leaves the test early, so the
    // engine is not left with a dangling interceptor.
    const auto removeInterceptor = qScopeGuard([&] { page.engine().removeUrlInterceptor(&requests); });
    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/transfer-test/TransferSheetHost.qml")));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    page.grab();
    QTest::qWait(150);
    ASSERT_TRUE(requests.files.contains(QStringLiteral("TransferSheetOpener.qml")))
        << "the interceptor sees the files the loader asks for";
    EXPECT_FALSE(requests.files.contains(QStringLiteral("TransferSheet.qml")));

    QMetaObject::invokeMethod(root, "openFromDeck");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-sheet")));
    EXPECT_TRUE(requests.files.contains(QStringLiteral("TransferSheet.qml")));
    // Two more requests while the sheet is open, one from each opener. The wait that follows gives
    // a wrongly accepted one time to appear before the sheets are counted.
    QMetaObject::invokeMethod(root, "openFromShell");
    QMetaObject::invokeMethod(root, "openFromDeck");
    QTest::qWait(400);
    page.grab();
    EXPECT_EQ(countShown(page.window().contentItem(), QStringLiteral("transfer-sheet")), 1);
    EXPECT_TRUE(TransferSheetGate::instance()->sheetOpen());

    page.click(page.findOnScreen(QStringLiteral("vurire-sheet-close")));
    // Waits for both the gate and the item on screen, since reopening is allowed only when the
    // gate is free and a sheet still on display would satisfy the check below.
    ASSERT_TRUE(page.waitUntil([&] {
        return !TransferSheetGate::instance()->sheetOpen() && !page.findOnScreen(QStringLiteral("transfer-sheet"));
    }));
    QMetaObject::invokeMethod(root, "openFromShell");
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("transfer-sheet"))) << "it opens again once closed";
}

TEST_F(TransferSheetTest, WhilePreparingAFileTheCodeAndThePeersAreInertButScanningAndPickingAreNot)
{
    // A large file (sparse: no disk) keeps the offer's hash busy for a while.
    const QString path = QDir::homePath() + QStringLiteral("/out/大文件.iso");
    // The file is made by hand, because makeFile would write out every byte.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/out"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 256 shifted left by 20 bits is 268435456 bytes, or 256 MiB. Hashing has to read them
        // all, although nothing was written.
        ASSERT_TRUE(f.resize(qint64(256) << 20));
    }
    media.on(QStringLiteral("pickFiles"), [&](const QVariantMap &) { return QVariantList{picked(path)}; });
    lan->set({{QStringLiteral("u-lin"), QStringLiteral("i-lin"), QStringLiteral("林小满"), QString()}});
    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/transfer-test/TransferSheetHost.qml")));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    page.grab();
    QTest::qWait(150);
    QMetaObject::invokeMethod(root, "openFromDeck");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-peer-lan:u-lin")));
    // The host page opens the sheet without a space, so the empty id gives the controller behind
    // the sheet on screen.
    TransferSheetController *sheet = page.container().notifier(transferSheetProvider(QString()));
    ASSERT_TRUE(sheet);

    page.click(page.findOnScreen(QStringLiteral("transfer-peer-lan:u-lin")));
    // The click opens the picker, which answers with the large file, and the sheet turns busy. All
    // the checks up to the second send have to run before the hash is done.
    ASSERT_TRUE(page.waitUntil([&] { return sheet->busy(); }));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-preparing")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("transfer-share-qr"))->isEnabled());
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("transfer-peer-lan:u-lin"))->isEnabled());
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("transfer-scan-qr"))->isEnabled());
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("transfer-file-card"))->isEnabled());
    // A second tap while busy sends nothing more.
    sheet->sendToPeer(QStringLiteral("u-lin"), QStringLiteral("林小满"));
    // The long limit allows for slow hashing. After it, one session means that the second tap was
    // dropped and not queued.
    ASSERT_TRUE(page.waitUntil([&] { return !sheet->busy(); }, 60000));
    EXPECT_EQ(controller->sessions().size(), 1);
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("transfer-share-qr"))->isEnabled());
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("transfer-preparing")));
}

TEST_F(TransferSheetTest, APeerTappedWithoutAFileOpensThePickerFirstAndSendsOnlyAChosenOne)
{
    TransferSheetController *sheet = openSheet(QString());
    ASSERT_TRUE(sheet);
    // The picker handler reads this variable by reference on each call. Left empty it acts as a
    // cancelled picker; filled in later, it returns a file.
    QVariantList batch;
    media.on(QStringLiteral("pickFiles"), [&](const QVariantMap &) { return batch; });

    sheet->sendToPeer(QStringLiteral("u-zhou"), QStringLiteral("小周"));
    ASSERT_TRUE(page.waitUntil([&] { return media.calls().size() == 1; }));
    // The recorded call shows that the picker was asked, not that its answer has been handled. The
    // short wait covers the rest.
    QTest::qWait(50);
    EXPECT_FALSE(sheet->hasFile());
    EXPECT_TRUE(controller->sessions().isEmpty()) << "a cancelled picker sends nothing";

    const QString path = makeFile(QStringLiteral("季度报告.pdf"), 1536);
    batch = {picked(path)};
    sheet->sendToPeer(QStringLiteral("u-zhou"), QStringLiteral("小周"));
    ASSERT_TRUE(page.waitUntil([&] { return !controller->sessions().isEmpty(); }, 10000));
    // The cancelled attempt left no file behind, so the second tap had to ask again.
    EXPECT_EQ(media.calls().size(), 2);
    EXPECT_EQ(sheet->fileName(), QStringLiteral("季度报告.pdf"));
    // 1536 bytes divided by 1024 give the 1.5 KB shown.
    EXPECT_EQ(sheet->fileLine(), QStringLiteral("1.5 KB · 点击更换"));
    const TransferSession sent = controller->sessions().first();
    EXPECT_EQ(sent.peerUserId, QStringLiteral("u-zhou"));
    EXPECT_EQ(sent.peerName, QStringLiteral("小周"));
    EXPECT_EQ(sent.direction, TransferDirection::Send);
    ASSERT_TRUE(page.waitUntil([&] { return sheet->sessionRows().rows().size() == 1; }));
    EXPECT_FALSE(sheet->busy());

    // With a file chosen a tap sends at once; clearing forgets the file.
    sheet->clearFile();
    EXPECT_FALSE(sheet->hasFile());
    // Clearing the file does not open the picker: the count is still the two calls made by the
    // taps.
    EXPECT_EQ(media.calls().size(), 2);
}

TEST_F(TransferSheetTest, TheSpacesOnlineMembersAppearAndPresenceIsAskedOncePerSpace)
{
    const QString spaceId = page.firstSpaceId(*user);
    ASSERT_FALSE(spaceId.isEmpty());
    test::FakeAccount &lin = page.service().accounts().createAccount(
        QStringLiteral("lin@example.cn"), QStringLiteral("pass-word-1"), QStringLiteral("林小满"));
    test::FakeAccount &wu = page.service().accounts().createAccount(
        QStringLiteral("wu@example.cn"), QStringLiteral("pass-word-1"), QStringLiteral("吴"));
    test::FakeSpace *space = page.service().store().space(spaceId);
    ASSERT_TRUE(space);
    page.service().store().addMember(*space, lin.id, QStringLiteral("MEMBER"), QStringLiteral("林小满"));
    page.service().store().addMember(*space, wu.id, QStringLiteral("MEMBER"), QStringLiteral("吴"));
    // The first flag is what sets the two colleagues apart: true puts one in the list as online,
    // false leaves the other out.
    test::fakeSmallFeatures(page.service()).setPresence(lin.id, {true, false, std::nullopt});
    test::fakeSmallFeatures(page.service()).setPresence(wu.id, {false, false, std::nullopt});

    TransferSheetController *sheet = openSheet(spaceId);
    ASSERT_TRUE(page.waitUntil([&] { return peerNames(sheet).contains(QStringLiteral("林小满/在线")); }, 8000))
        << peerNames(sheet).join(", ").toStdString();
    EXPECT_FALSE(peerNames(sheet).join(",").contains(QStringLiteral("吴"))) << "offline members are not listed";
    EXPECT_FALSE(peerNames(sheet).join(",").contains(user->displayName)) << "nor the user";
    // Two colleagues were looked up with one request, so the query goes out for the space and not
    // for each member.
    EXPECT_EQ(presenceBatches(), 1);

    // The members reload: the sheet does not ask again.
    page.container().invalidate(orvaneDetailProvider(spaceId));
    // A repeated query would be sent in the background, so the test waits before it counts again.
    QTest::qWait(600);
    EXPECT_EQ(presenceBatches(), 1);

    // A second client of the user on the network is a LAN entry of its own,
    // under the user's own name whatever it advertises; a stranger who
    // advertises a colleague's name keeps it, marked unverified.
    lan->set({{user->id, QStringLiteral("inst-2"), QStringLiteral("冒名"), QStringLiteral("书房的电脑")},
              {QStringLiteral("u-stranger"), QStringLiteral("inst-3"), QStringLiteral("林小满"), QString()}});
    // The same-account badge follows from the uid matching the signed-in user. The advertised name
    // 冒名 must not replace the account's own name.
    const QString own = user->displayName + QStringLiteral("/同账号");
    ASSERT_TRUE(page.waitUntil([&] { return peerNames(sheet).contains(own); }))
        << peerNames(sheet).join(", ").toStdString();
    const auto &rows = sheet->peerRows().rows();
    // Fatal, because the checks below index the first two rows.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows[0].isLan) << "local-network peers come first";
    EXPECT_TRUE(rows[0].verified);
    EXPECT_EQ(rows[0].device, QStringLiteral("书房的电脑"));
    // This is the stranger and not the colleague of the same name: the uid is unknown to the
    // space, so the entry keeps the advertised name but is not verified.
    EXPECT_EQ(rows[1].displayName, QStringLiteral("林小满"));
    EXPECT_FALSE(rows[1].verified);
    EXPECT_TRUE(rows[1].device.isEmpty());
    EXPECT_FALSE(peerNames(sheet).contains(QStringLiteral("我的其他设备/同账号")));
}

TEST_F(TransferSheetTest, WithoutASpaceNoPresenceIsAskedAndAnEmptyNameShowsAQuestionMark)
{
    // The last two entries share uid and instance and differ in the device name alone, so they
    // count as one peer.
    lan->set({{QStringLiteral("u-a"), QStringLiteral("i-a"), QString(), QString()},
              {QStringLiteral("u-b"), QStringLiteral("i-b"), QStringLiteral("小周"), QStringLiteral("小周的平板")},
              {QStringLiteral("u-b"), QStringLiteral("i-b"), QStringLiteral("小周"), QStringLiteral("重复")}});
    TransferSheetController *sheet = openSheet(QString());
    ASSERT_TRUE(page.waitUntil([&] { return sheet->peerRows().rows().size() >= 2; }));
    const auto &rows = sheet->peerRows().rows();
    EXPECT_EQ(rows[0].initial, QStringLiteral("?"));
    // A peer that advertises a device is listed under the device name, 小周的平板, and not under the
    // user name 小周.
    EXPECT_EQ(rows[1].displayName, QStringLiteral("小周的平板"));
    EXPECT_EQ(rows[1].initial, QStringLiteral("小"));
    EXPECT_EQ(rows[1].badge, QStringLiteral("局域网"));
    // The first of the two duplicates is kept, so the later device name must not appear in any
    // row.
    for (const TransferPeerRow &row : rows)
        EXPECT_NE(row.displayName, QStringLiteral("重复")) << "one entry per instance";
    QTest::qWait(400);
    EXPECT_EQ(presenceBatches(), 0);
}

TEST_F(TransferSheetTest, AnUnusableCodeIsToldInTheErrorToneUnlessAQrSessionShowsTheOutcome)
{
    // Toasts are read back through the overlay in this test, so it is attached before the first
    // scan.
    OrvaneToast::attachOverlay();
    TransferSheetController *sheet = openSheet(QString());
    QSignalSpy confirms(sheet, &TransferSheetController::receiveConfirmRequested);

    // Three ways to be unusable: text that is not an offer, an object with another version number,
    // and a payload that went through the real encoder but whose content is not accepted.
    for (const QString &text : {QStringLiteral("not an offer"), QStringLiteral("{\"v\":2}"),
                                QrTransferPayload{QStringLiteral("ab"), {}, QStringLiteral("a"), 1, {}}.encode()}) {
        // Clears the previous toast, so each pass has to produce its own.
        OrvaneToast::dismiss();
        sheet->scanned(text);
        ASSERT_TRUE(OrvaneToast::overlayToast()) << text.toStdString();
        EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("无效的快传二维码"));
        EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    }
    // None of the three codes got as far as asking for a confirmation.
    EXPECT_EQ(confirms.size(), 0);

    // The user's own QR offer is listed: its card tells the story, no toast.
    ASSERT_TRUE(runUntil(controller->startOfflineQrShare(makeFile(QStringLiteral("a.bin"), 64))));
    // The sheet decides by the sessions it lists, so the offer has to reach its rows before the
    // next scan.
    ASSERT_TRUE(page.waitUntil([&] { return sheet->sessionRows().rows().size() == 1; }));
    OrvaneToast::dismiss();
    sheet->scanned(QStringLiteral("not an offer"));
    EXPECT_FALSE(OrvaneToast::overlayToast());
    // A dismissed scanner gives nothing and does nothing.
    sheet->scanned(QVariant());
    EXPECT_FALSE(OrvaneToast::overlayToast());
    OrvaneToast::detachOverlay();
}

TEST_F(TransferSheetTest, TheDrawnCodeReadsBackAndAScannedOfferIsFetchedOnlyOnceConfirmed)
{
    // The sender: another device beside this one.
    TransferController phone{harness::loopbackDeps(nullptr)};
    // The 7 extra bytes keep the size from being a multiple of 1024. 307207 bytes are 300.007 KB,
    // which the confirmation below rounds to 300.0 KB.
    const QByteArray bytes = patterned(300 * 1024 + 7);
    const QString path = makeFile(QStringLiteral("会议纪要 2026.docx"), bytes.size());
    const auto share = runUntil(phone.startOfflineQrShare(path));
    ASSERT_TRUE(share);

    // The code as the dialog draws it (204 px, no quiet zone of its own, on its
    // 12 px white panel), read by the client's decoder and by zbar.
    QImage panel(228, 228, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the white margin exists only once it is filled. The
    // panel is 204 pixels of code plus 12 on each side, 228 in all.
    panel.fill(Qt::white);
    {
        // The block ends the painter before the image is read or scaled.
        QPainter p(&panel);
        p.drawImage(12, 12, renderTransferQrImage(share->qrPayload, 204));
    }
    const QList<QrDetection> found = QrDecoder().decode(panel);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().text, share->qrPayload);
    const QString png = QDir::homePath() + QStringLiteral("/offer.png");
    // Exactly twice the size with the default fast scaling, so every pixel becomes a block of two
    // by two and the module edges stay sharp.
    ASSERT_TRUE(panel.scaled(456, 456).save(png));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    // Also fails when the program could not be started, hence the hint about the package.
    ASSERT_TRUE(zbar.waitForFinished(20000)) << "zbarimg (zbar-tools) must be installed";
    // Trimmed because zbarimg ends its output with a line break.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), share->qrPayload);

    TransferSheetController *sheet = openSheet(QString());
    QSignalSpy confirms(sheet, &TransferSheetController::receiveConfirmRequested);
    // The scan itself raises the confirmation request before it returns, so the spy can be checked
    // without waiting.
    sheet->scanned(found.first().text);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms.first().first().toString(), QStringLiteral("会议纪要 2026.docx · 300.0 KB"));
    QTest::qWait(200);
    EXPECT_TRUE(controller->sessions().isEmpty()) << "nothing is fetched before the user confirms";

    // Declined: nothing; scanned again and confirmed: fetched and verified.
    sheet->declineReceive();
    // The confirmation after a decline has no offer left to act on, so it must not start a
    // download.
    sheet->confirmReceive();
    QTest::qWait(100);
    EXPECT_TRUE(controller->sessions().isEmpty());
    sheet->scanned(found.first().text);
    sheet->confirmReceive();
    ASSERT_TRUE(page.waitUntil(
        [&] {
            return !controller->sessions().isEmpty() &&
                   controller->sessions().first().status == TransferStatus::Completed;
        },
        20000));
    const TransferSession received = controller->sessions().first();
    EXPECT_EQ(received.direction, TransferDirection::Receive);
    // Without a saved path the empty name makes open fail, which ends the test with a plain
    // failure instead of an exception.
    QFile saved(received.localFilePath.value_or(QString()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(TransferSheetTest, AReceivedFileOpensWithItsTypeAndShowsInTheFileManagerAndAFailureIsAnErrorToast)
{
    TransferController phone{harness::loopbackDeps(nullptr)};
    // The capital extension is deliberate input: the type handed over on opening must still be
    // image/jpeg.
    const auto share = runUntil(phone.startOfflineQrShare(makeFile(QStringLiteral("现场照片.JPG"), 5000)));
    ASSERT_TRUE(share);
    TransferSheetController *sheet = openSheet(QString());
    sheet->scanned(share->qrPayload);
    sheet->confirmReceive();
    ASSERT_TRUE(page.waitUntil(
        [&] {
            return !sheet->sessionRows().rows().empty() &&
                   sheet->sessionRows().rows().front().status == TransferStatus::Completed;
        },
        20000));
    // A copy, since the rows change when the second file arrives further down and this session is
    // still needed then.
    const TransferSessionRow row = sheet->sessionRows().rows().front();
    ASSERT_FALSE(row.localFilePath.isEmpty());

    QVariantMap opened;
    // The empty answer counts as success; failure is reported by an exception, as the later
    // handler does.
    media.on(QStringLiteral("open"), [&](const QVariantMap &args) {
        opened = args;
        return QVariant();
    });
    test::FakeMethodChannel files{ChannelRegistry::instance(), QStringLiteral("orvane/file_export")};
    QVariantMap revealed;
    files.on(QStringLiteral("revealInFinder"), [&](const QVariantMap &args) {
        revealed = args;
        return QVariant(true);
    });

    sheet->openFile(row.sessionId);
    // The busy mark is cleared when the call has finished, so the recorded arguments can be read
    // after it.
    ASSERT_TRUE(page.waitUntil([&] { return !sheet->isFileBusy(row.sessionId); }));
    EXPECT_EQ(opened.value("path").toString(), row.localFilePath);
    EXPECT_EQ(opened.value("mimeType").toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(opened.value("fileName").toString(), QStringLiteral("现场照片.JPG"));
    // The channel serves other methods as well, so calls are counted by name.
    EXPECT_EQ(std::count_if(media.calls().begin(), media.calls().end(),
                            [](const auto &c) { return c.method == QLatin1String("open"); }),
              1);

    sheet->revealFile(row.sessionId);
    ASSERT_TRUE(page.waitUntil([&] { return !sheet->isFileBusy(row.sessionId); }));
    EXPECT_EQ(revealed.value("path").toString(), row.localFilePath);

    // The device cannot open it: the bridge's own words, in the error tone.
    OrvaneToast::attachOverlay();
    media.on(QStringLiteral("open"), [](const QVariantMap &) -> QVariant {
        // The text of the exception is what the user gets to read: the toast must repeat it
        // unchanged.
        throw PlatformException(QStringLiteral("NO_APP"), QStringLiteral("没有可以打开此类文件的应用"));
    });
    sheet->openFile(row.sessionId);
    ASSERT_TRUE(page.waitUntil([&] { return OrvaneToast::overlayToast().has_value(); }));
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("没有可以打开此类文件的应用"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    // A failed open has to clear the busy mark too, or the card could not be used again.
    EXPECT_TRUE(page.waitUntil([&] { return !sheet->isFileBusy(row.sessionId); }));
    OrvaneToast::detachOverlay();

    // Each card is busy on its own: while one file is opening, a second tap on
    // it does nothing, and another card's file still shows in the file manager.
    const auto second = runUntil(phone.startOfflineQrShare(makeFile(QStringLiteral("第二份.pdf"), 300)));
    ASSERT_TRUE(second);
    sheet->scanned(second->qrPayload);
    sheet->confirmReceive();
    ASSERT_TRUE(page.waitUntil(
        [&] {
            // The newest session comes first. With two rows present, a completed front row is the
            // second file, which the id comparison below confirms.
            return sheet->sessionRows().rows().size() == 2 &&
                   sheet->sessionRows().rows().front().status == TransferStatus::Completed;
        },
        20000));
    const TransferSessionRow other = sheet->sessionRows().rows().front();
    ASSERT_NE(other.sessionId, row.sessionId);
    // Emptied so that the path recorded for the first file cannot pass for the second one's.
    revealed.clear();
    // Starts as true, so the check below also fails if the handler never runs.
    bool otherBusy = true;
    media.on(QStringLiteral("open"), [&](const QVariantMap &) {
        EXPECT_TRUE(sheet->isFileBusy(row.sessionId));
        otherBusy = sheet->isFileBusy(other.sessionId);
        // Called from within the first open, while that card is still busy. This tap must be
        // dropped; if it were accepted, the channel would get a second open call and the
        // difference counted below would be more than 1.
        sheet->openFile(row.sessionId);
        // The other card is not busy, so its request must go through even though the first open
        // has not returned yet.
        sheet->revealFile(other.sessionId);
        return QVariant();
    });
    const auto opens = [&] {
        return std::count_if(media.calls().begin(), media.calls().end(),
                             [](const auto &c) { return c.method == QLatin1String("open"); });
    };
    // Earlier opens are in the same record, so the result is measured as a difference from here.
    const auto opensBefore = opens();
    sheet->openFile(row.sessionId);
    ASSERT_TRUE(
        page.waitUntil([&] { return !sheet->isFileBusy(row.sessionId) && !sheet->isFileBusy(other.sessionId); }));
    EXPECT_FALSE(otherBusy);
    EXPECT_EQ(opens() - opensBefore, 1);
    EXPECT_EQ(revealed.value("path").toString(), other.localFilePath);
}

TEST_F(TransferSheetTest, TheScannerClosesOnceWithTheFirstCodeAndTheConfirmationStartsTheDownload)
{
    TransferController phone{harness::loopbackDeps(nullptr)};
    // 20000 bytes divided by 1024 are 19.53, shown as 19.5 KB in the confirmation.
    const QByteArray bytes = patterned(20000);
    const QString path = makeFile(QStringLiteral("设计稿.fig"), bytes.size());
    const auto share = runUntil(phone.startOfflineQrShare(path));
    ASSERT_TRUE(share);

    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/transfer-test/TransferSheetHost.qml")));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    page.grab();
    QTest::qWait(150);
    QMetaObject::invokeMethod(root, "openFromDeck");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-scan-qr")));
    page.click(page.findOnScreen(QStringLiteral("transfer-scan-qr")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-qr-scanner")));
    // The camera reports the code on frame after frame: the first report closes
    // the scanner with the first code's text, and one confirmation asks for it.
    QQuickItem *accept = nullptr;
    int reports = 0;
    ASSERT_TRUE(page.waitUntil([&] {
        QQuickItem *view = page.findOnScreen(QStringLiteral("transfer-qr-scanner"));
        // The scanner is looked up again on every poll, because the first report may already have
        // closed it. At most three reports are sent, and none once it has left the screen.
        if (view && reports < 3) {
            ++reports;
            // Two codes in one report: the real offer first and a meaningless one second, so the
            // confirmation below shows that the first was taken.
            QMetaObject::invokeMethod(view, "detected",
                                      Q_ARG(QVariant, QVariant(QStringList{share->qrPayload, QStringLiteral("x")})));
        }
        accept = shownWithText(page.window().contentItem(), QStringLiteral("接收"));
        // Done once the confirmation is up and the scanner has either taken three reports or gone,
        // whichever comes first.
        return accept && (reports >= 3 || !view);
    }));
    EXPECT_TRUE(shownWithText(page.window().contentItem(), QStringLiteral("设计稿.fig · 19.5 KB")));
    // A scanner that is still closing counts under both names, so the subtraction cancels it out
    // and leaves the confirmation dialogs alone.
    EXPECT_EQ(countShown(page.window().contentItem(), QStringLiteral("orvane-dialog")) -
                  countShown(page.window().contentItem(), QStringLiteral("transfer-qr-scanner")),
              1)
        << "one confirmation however often the code was read";
    EXPECT_TRUE(controller->sessions().isEmpty()) << "nothing is fetched before the user confirms";

    QTest::qWait(300); // the dialog's entrance
    page.click(accept);
    ASSERT_TRUE(page.waitUntil(
        [&] {
            return !controller->sessions().isEmpty() &&
                   controller->sessions().first().status == TransferStatus::Completed;
        },
        20000));
    QFile saved(controller->sessions().first().localFilePath.value_or(QString()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    // The receiver's card is found by the sender's session id, so both ends use the same id for
    // one transfer.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-card-") + share->session.id));
}

TEST_F(TransferSheetTest, TheShareDialogDrawsTheOfferOnWhiteInTheDarkThemeToo)
{
    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/transfer-test/TransferSheetHost.qml")));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // The theme is switched before the dialog is opened, so the dialog is drawn dark from the
    // start.
    page.setDark(true);
    page.grab();
    QTest::qWait(150);
    const QString path = makeFile(QStringLiteral("一个名字特别特别特别特别特别特别特别长的文件.zip"), 4096);
    media.on(QStringLiteral("pickFiles"), [&](const QVariantMap &) { return QVariantList{picked(path)}; });
    QMetaObject::invokeMethod(root, "openFromDeck");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-share-qr")));
    page.click(page.findOnScreen(QStringLiteral("transfer-share-qr")));
    // The share button goes through the picker and prepares the file before a code can be drawn,
    // hence the longer limit.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("transfer-qr-code"), 10000));
    QTest::qWait(500); // the dialog's entrance

    QQuickItem *code = page.findOnScreen(QStringLiteral("transfer-qr-code"));
    ASSERT_EQ(controller->sessions().size(), 1);
    const TransferSession offered = controller->sessions().first();
    EXPECT_EQ(offered.peerUserId, qrOfflinePeerId);
    const QString payload = code->property("text").toString();
    const auto decoded = QrTransferPayload::tryDecode(payload);
    ASSERT_TRUE(decoded);
    // The drawn text must describe the session that is really on offer; any valid payload would
    // have passed the decoding alone.
    EXPECT_EQ(decoded->id, offered.id);
    EXPECT_EQ(code->width(), 204);
    QQuickItem *line = page.findOnScreen(QStringLiteral("transfer-qr-file"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("lineCount").toInt(), 1) << "a long name is cut to one line";

    QQuickItem *panelItem = page.findOnScreen(QStringLiteral("transfer-qr-panel"));
    // Item coordinates are logical while the screenshot is in device pixels. With a ratio of 2, a
    // panel at x 100 is cut out from pixel 200.
    const QRectF r = panelItem->mapRectToScene(QRectF(0, 0, panelItem->width(), panelItem->height()));
    const QImage shot = page.grab();
    const qreal dpr = shot.devicePixelRatio();
    const QImage cut = shot.copy(QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toRect());
    // Six pixels in from the left edge and halfway down is a point in the panel's margin beside
    // the code, where a themed background would show.
    EXPECT_EQ(cut.pixelColor(6, cut.height() / 2), QColor(Qt::white)) << "the panel is white in the dark theme";
    // Decoding the screenshot covers the whole way to the screen: colours, scaling and margin must
    // leave the code readable.
    const QList<QrDetection> found = QrDecoder().decode(cut);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().text, payload);
}

TEST_F(TransferSheetTest, ANewIncomingOfferAsksForTheSheetOnce)
{
    struct Case {
        QSet<QString> before;
        TransferStatus status;
        QString id;
        bool opens;
    };
    // Only an incoming session with an id that was not there before asks for the sheet: n1 is new
    // in the first case and already known in the second. The last two are new, but their status is
    // not Incoming.
    const Case cases[] = {{{}, TransferStatus::Incoming, "n1", true},
                          {{"n1"}, TransferStatus::Incoming, "n1", false},
                          {{}, TransferStatus::Inviting, "s1", false},
                          {{}, TransferStatus::Transferring, "r1", false}};
    for (const Case &c : cases) {
        TransferSession s;
        s.id = c.id;
        s.status = c.status;
        EXPECT_EQ(gainsNewIncoming(c.before, {s}), c.opens) << c.id.toStdString();
    }

    watches.push_back(page.container().watch(transferIncomingProvider));
    auto *watch = page.container().notifier(transferIncomingProvider);
    ASSERT_TRUE(watch);
    // Connected before the offer is sent, so its arrival cannot be missed.
    QSignalSpy arrived(watch, &TransferIncomingController::incomingArrived);
    TransferController other{harness::loopbackDeps(relay.port(QStringLiteral("u-other")))};
    // Sent through the same relay from another user's port, so the offer reaches the fixture's
    // controller as it would from a second client.
    const auto id = runUntil(other.sendFile(makeFile(QStringLiteral("图纸.dwg"), 2048), user->displayName, user->id));
    ASSERT_TRUE(id);
    ASSERT_TRUE(page.waitUntil([&] { return arrived.size() == 1; }, 8000));
    ASSERT_EQ(controller->sessions().first().status, TransferStatus::Incoming);
    // The offer resent (every 3 s) or rejected changes the list without a new offer.
    controller->rejectIncoming(*id);
    // Rejecting changes the session list, and the wait gives a mistaken second signal time to
    // show.
    QTest::qWait(300);
    EXPECT_EQ(arrived.size(), 1);
}

// Needs no page: both gates are plain objects that can be called directly.
TEST(TransferGates, TheScannerAnswersOnceWithTheFirstCodesText)
{
    TransferScanGate gate;
    QSignalSpy accepted(&gate, &TransferScanGate::accepted);
    gate.offer({});
    // The gate looks at the first code alone. An empty first text is not replaced by the second
    // one, and the gate stays open for the next report.
    gate.offer({QString(), QStringLiteral("second code")});
    EXPECT_EQ(accepted.size(), 0) << "no code, or a first code without text, is no answer";
    gate.offer({QStringLiteral("first"), QStringLiteral("other")});
    // Comes after an accepted code, so it is ignored: the spy must still hold one answer, with the
    // text first.
    gate.offer({QStringLiteral("later")});
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted.first().first().toString(), QStringLiteral("first"));
    EXPECT_TRUE(gate.handled());

    TransferSheetGate *sheet = TransferSheetGate::instance();
    ASSERT_TRUE(sheet->tryOpen());
    // Refused while the first caller holds the gate, and granted again after the release.
    EXPECT_FALSE(sheet->tryOpen());
    sheet->release();
    EXPECT_TRUE(sheet->tryOpen());
    // The instance is shared across the process, so it is handed back free for whichever test runs
    // next.
    sheet->release();
}

} // namespace
} // namespace orvane::transfer

#include "features/tickets/application/export/ticket_image_export.h"
#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/presentation/wallet/detail/ticket_wallet_card.h"
#include "features/tickets/ticket_samples.h"

#include "core/actions/action_state.h"
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/voice/album_export.h"
#include "core/media/voice/native_voice_channel.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using namespace orvane::test;

const QString kReceiptId = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");

TicketCardSpec receiptSpec(bool dark = false)
{
    TicketCardSpec spec;
    spec.data = test_fixture::receiptTicket(5);
    spec.skin = &TicketSkin::of(TicketEra::industrial, dark);
    spec.height = ticketLongHeight(spec.data);
    return spec;
}

// Runs a program of the system's test tools; nothing when it is not installed.
std::optional<QPair<int, QString>> runTool(const QString &program, const QStringList &args)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(path, args);
    p.waitForFinished(20000);
    return qMakePair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
}

TEST(TicketImage, OnlyLowerCaseUuidsNameAFile)
{
    for (const char *id : {"0f0e0d0c-0b0a-4908-8706-050403020100", "3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c"})
        EXPECT_TRUE(isTicketImageId(QString::fromLatin1(id))) << id;
    for (const char *id : {"0F0E0D0C-0B0A-4908-8706-050403020100", "../../x", "", "0f0e0d0c0b0a490887060504030201000",
                           "0f0e0d0c-0b0a-4908-8706-050403020100/../a", "0f0e0d0c-0b0a-4908-8706-05040302010g",
                           "0f0e0d0c-0b0a-4908-8706-050403020100\n"})
        EXPECT_FALSE(isTicketImageId(QString::fromLatin1(id))) << id;
}

TEST(TicketImage, PictureIsTheCardAtThreeTimesOnTheSkinBackground)
{
    const TicketCardSpec spec = receiptSpec();
    const TicketCapture capture = ticketCardCapture(spec);
    EXPECT_EQ(capture.size, QSizeF(336, spec.height + 36));
    const QByteArray png = encodeTicketPicture(capture);
    ASSERT_FALSE(png.isEmpty());
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.width(), 1152);
    EXPECT_EQ(image.height(), int(std::lround(3 * (spec.height + 36))) + 144);
    const QRgb background = spec.skin->background;
    // The 72-pixel margin and the boundary's own margin are background; the paper is not.
    for (const QPoint p : {QPoint(0, 0), QPoint(71, 500), QPoint(1151, image.height() - 1), QPoint(100, 100)})
        EXPECT_EQ(image.pixel(p), background | 0xFF000000u) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(72 + 3 * 18 + 3 * 150, 72 + 3 * 18 + 3 * 40), background | 0xFF000000u);

    const QString file =
        QDir::temp().filePath(QStringLiteral("orvane_ticket_%1.png").arg(QCoreApplication::applicationPid()));
    writeFile(file, png);
    if (const auto check = runTool(QStringLiteral("pngcheck"), {file})) {
        EXPECT_EQ(check->first, 0) << check->second.toStdString();
    } else {
        std::cout << "pngcheck is not installed; the PNG is not checked by it\n";
    }
    if (const auto scan = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), file})) {
        EXPECT_EQ(scan->first, 0) << scan->second.toStdString();
        EXPECT_EQ(scan->second.trimmed().toStdString(),
                  (QStringLiteral("QR-Code:") + TicketCode::encode(kReceiptId)).toStdString());
    } else {
        std::cout << "zbarimg is not installed; the QR code is not decoded\n";
    }
    QFile::remove(file);
}

TEST(TicketImage, ThePictureIgnoresTheCardsTilt)
{
    TicketCardSpec tilted = receiptSpec(true);
    tilted.tilt = QPointF(1, -0.7); // moves the stickers' foil on screen
    EXPECT_EQ(composeTicketPicture(ticketCardCapture(tilted)),
              composeTicketPicture(ticketCardCapture(receiptSpec(true))));
}

// A card in the wallet's detail layer, saved to the album of a temporary HOME
// through the desktop's own native side of the media channel.
class TicketSaveTest : public TempHomeTest {
public:
    using TempHomeTest::home;

    TicketSaveTest()
    {
        ActionFeedback::setErrorSink([this](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
        serve();
        detail.setMediaBridge(bridge);
        card.setDetail(&detail);
    }
    ~TicketSaveTest() override { ActionFeedback::setErrorSink({}); }

    // The desktop's media channel with its album, a fresh one each time.
    void serve(QString albumFolder = {})
    {
        voice.reset();
        media =
            registerNativeMediaChannel(channels.registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
        voice =
            registerNativeVoice(channels.registry, *media,
                                {.recordingsFolder = home.path() + QStringLiteral("/rec"), .albumFolder = albumFolder});
    }

    void pick(const QString &id = kReceiptId)
    {
        TaskListItem item;
        item.id = id;
        item.title = QStringLiteral("修理厨房水龙头");
        receipts.put(id, [&] {
            TicketData t = test_fixture::receiptTicket(5);
            t.id = id;
            return t;
        }());
        detail.pick(item, TicketData::fromListItem(item), {16, 300, 368, 84}, {1000, 800}, {});
    }
    // Saves and waits for the end; true when it reported success.
    bool save()
    {
        QSignalSpy done(&detail, &TicketWalletDetail::imageSaved);
        detail.saveImage();
        if (detail.saving())
            detail.saveImage(); // refused while one runs
        EXPECT_TRUE(waitUntil([&] { return done.count() > 0; }, 20000));
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(detail.saving());
        return !done.isEmpty() && done.front().front().toBool();
    }
    QString album() const { return defaultAlbumFolder(); }
    QString shareFolder() const { return home.appDir() + QStringLiteral("/share"); }
    QStringList files(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    ScopedChannelRegistry channels;
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeVoiceService> voice;
    std::shared_ptr<MediaBridge> bridge = std::make_shared<MediaBridge>();
    TicketReceiptStore receipts;
    TicketWalletDetail detail{nullptr, receipts};
    TicketWalletCardItem card;
    QStringList toasts;
};

TEST_F(TicketSaveTest, TheAlbumGetsACopyAndTheShareFileGoes)
{
    if (!album().startsWith(home.path()))
        GTEST_SKIP() << "the desktop's user folders point outside HOME";
    pick();
    EXPECT_EQ(card.spec().height,
              ticketLongHeight(receipts.find(kReceiptId) ? *receipts.find(kReceiptId) : TicketData()));
    ASSERT_TRUE(save());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();
    const QString name = QStringLiteral("ticket_") + kReceiptId + QStringLiteral(".png");
    EXPECT_EQ(files(album()), QStringList{name});
    QImage first(QDir(album()).filePath(name));
    EXPECT_EQ(first.width(), 1152);
    EXPECT_TRUE(files(shareFolder()).isEmpty());

    // A picture a crash left in the share folder is written over, not copied.
    writeFile(QDir(shareFolder()).filePath(name), "left over");
    ASSERT_TRUE(save());
    const QString second = QStringLiteral("ticket_") + kReceiptId + QStringLiteral(" (1).png");
    EXPECT_EQ(files(album()).join(u'|').toStdString(), (QStringList{second, name}).join(u'|').toStdString());
    EXPECT_EQ(QImage(QDir(album()).filePath(second)), first);
    EXPECT_TRUE(files(shareFolder()).isEmpty());
}

TEST_F(TicketSaveTest, FailuresEndInTheirErrorToastAndTheFlagClears)
{
    struct Case {
        const char *name;
        QString id;
        std::function<void(TicketSaveTest &)> arrange;
        QString toast;
    };
    const QString fallback = QStringLiteral("图片没有保存成功，请重试。");
    const Case cases[] = {
        {"upper-case id", kReceiptId.toUpper(), {}, fallback},
        {"a path for an id", QStringLiteral("../../evil"), {}, fallback},
        {"no album on this device", kReceiptId, [](TicketSaveTest &t) { t.voice.reset(); },
         QStringLiteral("这台设备暂时不支持存入相册")},
        {"the album folder cannot be made", kReceiptId,
         [](TicketSaveTest &t) {
             writeFile(t.home.path() + QStringLiteral("/blocked"), "a file");
             t.serve(t.home.path() + QStringLiteral("/blocked/album"));
         },
         QStringLiteral("图片没有存进相册")},
        {"no home folder", kReceiptId, [](TicketSaveTest &) { qputenv("HOME", ""); }, fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray savedHome = qgetenv("HOME");
        toasts.clear();
        if (c.arrange)
            c.arrange(*this);
        pick(c.id);
        EXPECT_FALSE(save());
        EXPECT_EQ(toasts, QStringList{c.toast});
        qputenv("HOME", savedHome);
        EXPECT_TRUE(files(shareFolder()).isEmpty());
        detail.unpick();
        ASSERT_TRUE(waitUntil([&] { return !detail.picked(); }));
        serve();
    }
    EXPECT_TRUE(files(album()).isEmpty());
}

TEST(TicketImage, APictureThatCannotBeMadeIsAnEncodeFailure)
{
    TicketCapture capture;
    capture.size = QSizeF(2e6, 2e6); // far past what an image can hold
    capture.background = Qt::white;
    try {
        TicketImageExport::writePicture(QDir::temp().filePath(QStringLiteral("never.png")), capture);
        ADD_FAILURE() << "expected ENCODE_FAILED";
    } catch (const MediaBridgeException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("ENCODE_FAILED"));
        EXPECT_EQ(e.message(), QStringLiteral("图片没有生成出来"));
    }
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(QStringLiteral("never.png"))));
}

} // namespace
} // namespace orvane::tickets

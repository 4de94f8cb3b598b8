// A bot's avatar from a picked photo to the service: the file dialog's
// answer through the media channel, the crop, the preparation, the ticket,
// the upload of the file's bytes and its completion, then the page shows the
// uploaded image.
#include "bot_config_fixture.h"

#include "core/media/fake_picker_fixture.h"
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/identity/api/avatar_crop.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace orvane::test {
namespace {

using botconfig::OrvaneBotDetailController;
using botconfig::orvaneBotDetailProvider;

// Follows one picture from a faked file dialog to the bot's page and compares the bytes the
// service received with what was announced for them. SetUp adds the media channel with the fake
// picker and an upload route that keeps the request's body and type. The test chooses a photo,
// pickAndCrop turns it into a square PNG on disk, and the controller uploads that file. Choosing
// must come before picking, and the upload must be over before the kept bytes are read.
class BotDetailAvatarTest : public BotConfigTest {
protected:
    void SetUp() override
    {
        // The base goes first: it signs in the owner and fills the container that the rest relies
        // on.
        BotConfigTest::SetUp();
        NativeMediaOptions options;
        // Shared with the fixture, so a test can still set the chosen files and read the dialog
        // calls after the channel is registered.
        options.picker = std::shared_ptr<FilePicker>(picker);
        native = registerNativeMediaChannel(channels.registry, options);
        // The path is fixed to the id av-1, the same id the page's preset is expected to end in.
        service.on("PUT", QStringLiteral("/uploads/bot-avatar/av-1"), [this](const FakeRequest &r) {
            uploaded = r.body;
            uploadedType = QString::fromLatin1(r.header("content-type"));
            return service.noContent();
        });
    }
    // The cropped square of the photo the dialog answers with, as the crop
    // page writes it.
    QString pickAndCrop()
    {
        const std::shared_ptr<MediaBridge> bridge = container.read(mediaBridgeProvider);
        const QList<PickedMedia> picked = runUntil(bridge->pickImages(false, 1));
        if (picked.size() != 1) {
            // The fatal assertions need a function returning void, so this one records a failure
            // and returns an empty path, which the caller checks.
            ADD_FAILURE() << "the dialog's photo did not come back";
            return {};
        }
        const QImage decoded = identity::decodeAvatarImage(picked.first().path);
        // The 300 is not the size of the result: the uploaded image is read back below as 512 by
        // 512.
        const auto geometry = identity::AvatarCropGeometry::centred(QSizeF(decoded.size()), 300);
        return identity::writeAvatarPng(identity::renderAvatarCrop(decoded, geometry), home.path() + "/crops", 1);
    }

    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<NativeMediaChannel> native;
    QByteArray uploaded;
    QString uploadedType;
};

TEST_F(BotDetailAvatarTest, APickedPhotoIsCroppedUploadedAndShownOnThePage)
{
    // Saving an image does not create missing folders.
    QDir().mkpath(home.path() + "/photos");
    const QString photo = home.path() + "/photos/holiday.png";
    // Wider than high, so a square result shows that something was cut or scaled.
    QImage source(800, 600, QImage::Format_RGB32);
    source.fill(QColor(200, 90, 40));
    ASSERT_TRUE(source.save(photo, "PNG"));
    picker->chosen = {photo};

    const boost::json::object bot = addBot("Relay", "EXTERNAL");
    OrvaneBotDetailController *c = open(orvaneBotDetailProvider, OrvaneBotDetailController::keyOf(space, idOf(bot)));
    ASSERT_TRUE(c && c->state().hasValue());
    settle();
    EXPECT_FALSE(c->view().customAvatar);

    const QString cropped = pickAndCrop();
    ASSERT_FALSE(cropped.isEmpty());
    ASSERT_EQ(picker->opens.size(), 1);
    EXPECT_EQ(picker->opens.first().first, FilePicker::Filter::images);

    ASSERT_TRUE(c->uploadAvatar(cropped));
    // The end of the busy state does not say how the upload went, so the error is read right after
    // it.
    ASSERT_TRUE(waitUntil([&] { return !c->avatar()->busy(); }, 5000));
    EXPECT_EQ(c->view().error, QString());

    // The ticket names the bytes that were uploaded, and they are the square.
    const boost::json::object ticket = lastBody(QStringLiteral("/orvanes/{o}/bots/{b}/avatar"), "POST");
    ASSERT_FALSE(uploaded.isEmpty());
    // Size and hash are computed from the body that arrived, so a ticket made for other bytes
    // fails here. toHex gives lower-case digits, and the ticket has to use them too.
    EXPECT_EQ(ticket.at("byteSize").to_number<qint64>(), uploaded.size());
    EXPECT_EQ(QString::fromUtf8(ticket.at("sha256").as_string().c_str()),
              QString::fromLatin1(QCryptographicHash::hash(uploaded, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(uploadedType, QStringLiteral("image/png"));
    // The reader opens the buffer itself and takes the size without decoding the picture. The
    // buffer points at the kept bytes and does not copy them.
    QBuffer body(&uploaded);
    QImageReader reader(&body);
    EXPECT_EQ(reader.size(), QSize(512, 512));
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{o}/bots/{b}/avatar/{a}/complete"), "POST"), 1);

    EXPECT_EQ(c->view().avatarPreset, QStringLiteral("image:av-1"));
    EXPECT_TRUE(c->view().customAvatar);
}

} // namespace
} // namespace orvane::test

// The 我的 pane's avatars end to end: the source sheet, the crop page and the
// upload, for a space's avatar and for the user's own, against the fake
// service with a media host whose photo library answers with a generated photo.
#include "features/identity/presentation/avatar/profile_avatar_service.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/settings/api/settings_face.h"
#include "shell_fixture.h"
#include "support/run_until.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

const QString kMedia = QStringLiteral("orvane/media");

// The library: capabilities and pickImages; the rest falls back to the
// bridge's own preparation and transfer.
class LibraryHost {
public:
    // The registered handler captures this, so the object has to stay at one address while it is
    // registered. The fixture holds it through a unique_ptr for that reason's sake.
    explicit LibraryHost(QString photo) : m_photo(std::move(photo))
    {
        ChannelRegistry::instance().setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    // Takes the handler out of the shared registry before m_photo goes, since a later call would
    // otherwise reach a destroyed object.
    ~LibraryHost() { ChannelRegistry::instance().removeMethodHandler(kMedia); }

private:
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        Q_UNUSED(args);
        // The camera is reported as missing and the gallery as present, which is the source the
        // tests choose.
        if (method == QLatin1String("capabilities"))
            co_return QVariant(QVariantMap{{"camera", false}, {"gallery", true}});
        if (method == QLatin1String("pickImages"))
            co_return QVariant(
                QVariantList{QVariantMap{{"path", m_photo}, {"name", "photo.png"}, {"mimeType", "image/png"}}});
        notImplemented(kMedia, method);
        co_return QVariant();
    }
    QString m_photo;
};

// Writes a plain landscape image of 1200 by 800, so the crop gets a source that is not square. The
// save is checked with EXPECT because gtest's fatal assertions cannot be used in a function that
// returns a value. A later test writes the same path again.
QString writePhoto()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(qRgb(40, 150, 90));
    const QString path = QDir::homePath() + QStringLiteral("/library-photo.png");
    EXPECT_TRUE(image.save(path));
    return path;
}

// Holds the open shell, the photo library and the signed-in account. Tests drive the interface
// through visible() and tap(), then compare three views of the result: the requests the fake
// service received, the record it stored, and what the interface shows.
class ShellAvatarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The avatar service is put into the container before the shell opens, so the pages load
        // with it in place.
        identity::useProfileAvatarService(f.page.container());
        ASSERT_TRUE(f.open());
        host = std::make_unique<LibraryHost>(writePhoto());
        me = f.page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        // Tab 3 holds the pane under test. Its split is the one the tests query for details and
        // routes.
        f.shell->switchTab(3);
    }

    // Waits for a visible item and returns null if it does not appear in time, without failing the
    // test. Callers therefore assert on the pointer before using it.
    QQuickItem *visible(const QString &name)
    {
        QQuickItem *item = nullptr;
        f.page.waitUntil([&] {
            item = findVisible(f.page.window().contentItem(), name);
            return item != nullptr;
        });
        return item;
    }
    // Depth-first search that skips a hidden item together with everything below it. This is the
    // difference from ShellFixture::findIn, which also returns hidden items, and it lets the tests
    // use a null result as proof that a page or dialog has gone.
    static QQuickItem *findVisible(QQuickItem *item, const QString &name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findVisible(child, name))
                return found;
        return nullptr;
    }

    // Taps an item once it has come to rest inside the window (sheets slide
    // up and detail pages slide in first).
    void tap(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        // Lies outside the window, so the first sample inside cannot match it by chance.
        QPointF last(-1, -1);
        int still = 0;
        // Samples the item's centre until it has stayed put inside the window for three
        // comparisons in a row. With the item at rest from the start, the four samples give still
        // = 0, 1, 2, 3. A move, or a centre outside the window, sets the count back to 0.
        const bool settled = f.page.waitUntil([&] {
            const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            const bool inside =
                at.x() >= 0 && at.y() >= 0 && at.x() < f.page.window().width() && at.y() < f.page.window().height();
            still = inside && at == last ? still + 1 : 0;
            last = at;
            // Lets the event loop run between samples, so a running slide has time to move the
            // item. Without the pause, samples taken back to back could be equal in the middle of
            // an animation.
            test::runFor(30);
            return still >= 3;
        });
        ASSERT_TRUE(settled) << item->objectName().toStdString() << " never came to rest in the window";
        f.page.click(item);
    }

    // The library row of the source sheet, then 使用这张 on the crop page.
    void chooseFromLibraryAndCrop(const QString &sheetTitle)
    {
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here
        // returns from the helper alone and the test would carry on.
        QQuickItem *gallery = visible(QStringLiteral("attachment-source-gallery"));
        ASSERT_TRUE(gallery) << "the source sheet opens";
        QQuickItem *panel = visible(QStringLiteral("vurire-sheet-panel"));
        ASSERT_TRUE(panel);
        // The title belongs to the panel's parent, the sheet itself. It tells the space's sheet
        // from the user's own, which otherwise share the same rows.
        EXPECT_EQ(panel->parentItem()->property("title").toString(), sheetTitle);
        tap(gallery);
        QQuickItem *confirm = visible(QStringLiteral("avatar-crop-confirm"));
        ASSERT_TRUE(confirm) << "the crop page opens";
        // Qt Quick delivers no clicks to a disabled item, so the tap has to wait until the button
        // is enabled.
        ASSERT_TRUE(f.page.waitUntil([&] { return confirm->isEnabled(); }));
        tap(confirm);
    }

    // Method and path of the avatar requests under `base` and of the storage PUT, in order.
    QStringList avatarRequests(const QString &base)
    {
        // Keeps the part of the path after base, so a POST to base itself becomes "POST " with a
        // trailing space and its completion ends in "/complete". Storage requests lie outside base
        // and are recognised by their target. Unrelated requests are dropped, which lets the tests
        // compare exact counts.
        QStringList order;
        for (const test::FakeRequest &r : f.page.service().requests()) {
            if (r.path.startsWith(base))
                order << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path.mid(base.size());
            else if (r.target.contains(QStringLiteral("/storage/")))
                order << QString::fromLatin1(r.method) + QStringLiteral(" storage");
        }
        return order;
    }

    // Finds the controller through the page item that carries it, or returns null when the hub is
    // not in the tree.
    orvanes::PersonalHubController *hub()
    {
        QQuickItem *item = f.find(QStringLiteral("personal-hub"));
        return item ? qvariant_cast<orvanes::PersonalHubController *>(item->property("controller")) : nullptr;
    }

    // Declared before host, so it is destroyed after it: the media handler is gone before the page
    // and its container are torn down.
    test::ShellFixture f{QSize(1100, 800)};
    std::unique_ptr<LibraryHost> host;
    // Borrowed from the fake service inside f. The tests read it again after an upload to see what
    // the service stored.
    test::FakeAccount *me = nullptr;
};

TEST_F(ShellAvatarTest, ASpaceAvatarGoesFromTheSheetThroughTheCropToTheRow)
{
    // The space is created directly in the fake store, so the test starts with one that has no
    // avatar. The button text checked below confirms that.
    const QString id = f.page.service().store().createSpace(QStringLiteral("晨间班"), *me, false).id;
    QQuickItem *list = f.find(QStringLiteral("OrvaneListPage"));
    ASSERT_TRUE(list);
    // Emits the list's signal with the space's id instead of tapping a row, so the test does not
    // depend on the row being in view.
    QMetaObject::invokeMethod(list, "manageRequested", Q_ARG(QString, id));
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true));

    QQuickItem *upload = visible(QStringLiteral("orvane-avatar-upload"));
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("上传头像"));
    tap(upload);
    ASSERT_NO_FATAL_FAILURE(chooseFromLibraryAndCrop(QStringLiteral("岚驿头像")));

    // The button's text changing from 上传头像 to 更换 marks the end of the upload as the user sees it.
    // The error toasts are added to the message, so a timeout tells what went wrong.
    ASSERT_TRUE(f.page.waitUntil([&] { return upload->property("text").toString() == QStringLiteral("更换"); }))
        << f.page.errorToasts.join("; ").toStdString();
    EXPECT_TRUE(visible(QStringLiteral("orvane-avatar-remove")));
    const QString base = QStringLiteral("/orvanes/%1/avatar").arg(id);
    const QStringList order = avatarRequests(base);
    // An upload takes three requests: the POST that starts it, the PUT of the bytes to storage,
    // and the POST that completes it. The exact count also rules out a retry.
    ASSERT_EQ(order.size(), 3) << order.join(", ").toStdString();
    EXPECT_EQ(order[0], QStringLiteral("POST "));
    EXPECT_EQ(order[1], QStringLiteral("PUT storage"));
    EXPECT_TRUE(order[2].endsWith(QStringLiteral("/complete"))) << order[2].toStdString();
    const test::FakeSpace *space = f.page.service().store().space(id);
    ASSERT_TRUE(space);
    // A space's uploaded avatar is stored with the prefix "image:", while the user's own in the
    // next test gets "upload:".
    EXPECT_TRUE(space->avatar && space->avatar->startsWith(QStringLiteral("image:")));
    ASSERT_TRUE(f.split(3)->navigator()->currentRoute());
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"orvane-manage") << "the crop page has closed";
    EXPECT_TRUE(f.page.errorToasts.isEmpty()) << f.page.errorToasts.join("; ").toStdString();
}

TEST_F(ShellAvatarTest, TheOwnAvatarUploadsAndTheSessionProfileCarriesIt)
{
    orvanes::PersonalHubController *controller = hub();
    ASSERT_TRUE(controller);
    // Kept to show later that the hub's avatar really changed, and not merely that it agrees with
    // the account.
    const QString before = controller->avatarSpec();
    QQuickItem *avatar = visible(QStringLiteral("hero-avatar"));
    ASSERT_TRUE(avatar);
    tap(avatar);
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true));
    EXPECT_EQ(f.split(3)->selectedKey(), u"account-profile");
    // The profile page's 更换, the dialog's 上传图片, the crop over the
    // dialog, then 保存 with the cropped image.
    QQuickItem *change = visible(QStringLiteral("account-profile-avatar-btn"));
    ASSERT_TRUE(change);
    tap(change);
    QQuickItem *upload = visible(QStringLiteral("profile-avatar-upload"));
    ASSERT_TRUE(upload) << "the avatar dialog opens";
    tap(upload);
    ASSERT_NO_FATAL_FAILURE(chooseFromLibraryAndCrop(QStringLiteral("更换头像")));
    QQuickItem *save = visible(QStringLiteral("profile-avatar-save"));
    ASSERT_TRUE(save) << "back in the dialog";
    // The crop page lies over the dialog, so it has to be gone before the preview is read and 保存
    // is tapped.
    ASSERT_TRUE(f.page.waitUntil(
        [&] { return !findVisible(f.page.window().contentItem(), QStringLiteral("avatar-crop-confirm")); }));
    QQuickItem *preview = visible(QStringLiteral("profile-avatar-preview"));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->property("localFile").toString().isEmpty()) << "the preview shows the cropped image";
    // Read just before the tap, so the change awaited below can be put down to 保存.
    EXPECT_EQ(me->avatarPreset, std::nullopt) << "nothing is sent before 保存";
    tap(save);

    ASSERT_TRUE(f.page.waitUntil([&] {
        return me->avatarPreset.value_or(QString()).startsWith(QStringLiteral("upload:"));
    })) << f.page.errorToasts.join("; ").toStdString();
    // The service stores the new value before the client has handled the reply, so the hub is
    // waited for separately.
    EXPECT_TRUE(f.page.waitUntil([&] { return controller->avatarSpec() == me->avatarPreset.value_or(QString()); }))
        << "the hub shows the profile the upload returned (" << controller->avatarSpec().toStdString() << ")";
    EXPECT_NE(controller->avatarSpec(), before);
    const QStringList order = avatarRequests(QStringLiteral("/users/me/avatar"));
    ASSERT_EQ(order.size(), 3) << order.join(", ").toStdString();
    EXPECT_EQ(order[1], QStringLiteral("PUT storage"));
    // Saving with a new image and no other change must not send a profile update besides the
    // upload.
    EXPECT_EQ(f.page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 0) << "the image alone";
    EXPECT_TRUE(f.page.waitUntil([&] {
        return !findVisible(f.page.window().contentItem(), QStringLiteral("profile-avatar-save"));
    })) << "the dialog closes";
    EXPECT_TRUE(f.page.errorToasts.isEmpty()) << f.page.errorToasts.join("; ").toStdString();
}

TEST_F(ShellAvatarTest, AFailedStorageUploadOfTheOwnAvatarToastsAndKeepsTheProfile)
{
    orvanes::PersonalHubController *controller = hub();
    ASSERT_TRUE(controller);
    const QString before = controller->avatarSpec();
    const std::optional<QString> stored = me->avatarPreset;
    // Set up before the flow begins and limited to the storage PUT, so the starting POST still
    // succeeds and the upload breaks at its middle step.
    f.page.service().serverError(500, test::onRoute("PUT", QStringLiteral("/storage/{avatarId}")));
    QQuickItem *list = f.find(QStringLiteral("OrvaneListPage"));
    ASSERT_TRUE(list);
    // This way in has no profile dialog: the upload starts once the crop is confirmed, with no 保存
    // to tap.
    QMetaObject::invokeMethod(list, "changeAvatarRequested");
    ASSERT_NO_FATAL_FAILURE(chooseFromLibraryAndCrop(QStringLiteral("更换头像")));

    ASSERT_TRUE(f.page.waitUntil([&] { return !f.page.errorToasts.isEmpty(); }));
    // One failure gives one toast, even though the error passes through several steps on its way
    // up.
    EXPECT_EQ(f.page.errorToasts.size(), 1) << f.page.errorToasts.join("; ").toStdString();
    EXPECT_TRUE(f.page.errorToasts.first().contains(QStringLiteral("500"))) << f.page.errorToasts.first().toStdString();
    EXPECT_EQ(me->avatarPreset, stored);
    EXPECT_EQ(controller->avatarSpec(), before);
    // Completing the upload is what would change the account, so after a failed PUT it must not be
    // requested.
    EXPECT_TRUE(f.page.service().requestsTo(QStringLiteral("/users/me/avatar/{avatarId}/complete"), "POST").isEmpty());
}

} // namespace
} // namespace orvane

// The space avatar row on the management page, against the fake service:
// ticket → storage PUT → completion, removing, and a storage failure.
#include "features/identity/api/avatar_crop.h"
#include "features/identity/presentation/avatar/profile_avatar_service.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/orvanes/application/manage/orvane_manage_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Runs avatar changes through the controller of the management page and checks them in three
// places: the row's items, the requests the fake service logged and the stored space. SetUp
// registers the providers, signs in with demo data, takes the first space and writes a 512 by 512
// PNG into a temporary folder that lives as long as the fixture. open() then loads the page and
// hands out its controller, so anything that should shape the first load, such as the member
// roles, must be set before that call.
class OrvaneAvatarFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        orvanes::registerOrvaneManageProviders(page.container().registry());
        orvanes::registerPersonalPageProviders(page.container().registry());
        identity::useProfileAvatarService(page.container());
        FakeAccount *me = page.signInWithDemo();
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
        // Creating the folder can fail, and the PNG below would then have no place to go.
        ASSERT_TRUE(dir.isValid());
        QImage image(512, 512, QImage::Format_RGB32);
        image.fill(qRgb(30, 120, 200));
        cropped = identity::writeAvatarPng(image, dir.path(), 1);
    }
    // Uses EXPECT because the bare return of an ASSERT does not compile in a function that returns
    // a value. Null means that the page did not load; a detail that never becomes ready is
    // recorded as a failure, but the controller is still returned.
    orvanes::OrvaneManageController *open()
    {
        QQuickItem *root = page.load("Orvane.Orvanes", QStringLiteral("OrvaneManagePage"), {{"orvaneId", spaceId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root)
            return nullptr;
        auto *controller = qvariant_cast<orvanes::OrvaneManageController *>(root->property("controller"));
        EXPECT_TRUE(controller && page.waitFor(controller, "detailReady", true));
        return controller;
    }
    // Looks the space up by id on each call and dereferences the result, so spaceId has to name a
    // space the store holds.
    FakeSpace &space() { return *page.service().store().space(spaceId); }
    QString base() const { return QStringLiteral("/orvanes/%1/avatar").arg(spaceId); }

    PageHarness page{QSize(1000, 900)};
    QTemporaryDir dir;
    QString spaceId;
    QString cropped;
};

TEST_F(OrvaneAvatarFlowTest, UploadGoesTicketPutCompleteAndTheRowShowsTheImage)
{
    orvanes::OrvaneManageController *c = open();
    ASSERT_TRUE(c);
    QQuickItem *upload = page.find(QStringLiteral("orvane-avatar-upload"));
    ASSERT_TRUE(upload);
    EXPECT_TRUE(upload->isVisible());
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("上传头像"));
    // This find also returns hidden items, which is why visibility is asked for separately.
    EXPECT_FALSE(page.find(QStringLiteral("orvane-avatar-remove"))->isVisible());

    // True means only that the change has begun. No event loop runs before the next two checks, so
    // busy must already be set when the call returns, and that is what turns the second call away.
    ASSERT_TRUE(c->changeAvatar(cropped));
    EXPECT_TRUE(c->busy());
    EXPECT_FALSE(c->changeAvatar(cropped)) << "one change at a time";
    ASSERT_TRUE(page.waitFor(c, "hasAvatar", true));
    EXPECT_FALSE(c->busy());

    // Strictly in order: ticket, storage PUT with the ticket's headers, completion.
    QList<QString> order;
    // Keeps avatar and storage traffic and drops what the page load asked for. With a space s1,
    // POST /orvanes/s1/avatar becomes "POST " with nothing after the blank, the upload becomes
    // "PUT storage", and a completion for a9 becomes "POST /a9/complete".
    for (const FakeRequest &r : page.service().requests()) {
        if (r.path.startsWith(base()) || r.target.contains(QStringLiteral("/storage/")))
            order << QString::fromLatin1(r.method) + QLatin1Char(' ') +
                         (r.path.startsWith(base()) ? r.path.mid(base().size()) : QStringLiteral("storage"));
    }
    ASSERT_EQ(order.size(), 3) << order.join(", ").toStdString();
    EXPECT_EQ(order[0], QStringLiteral("POST "));
    EXPECT_EQ(order[1], QStringLiteral("PUT storage"));
    EXPECT_TRUE(order[2].startsWith(QStringLiteral("POST /")) && order[2].endsWith(QStringLiteral("/complete")));
    const QList<FakeRequest> puts = page.service().requestsTo(QStringLiteral("/storage/{avatarId}"), "PUT");
    ASSERT_EQ(puts.size(), 1);
    bool contentType = false, bearer = false;
    // The |= keeps a match found earlier when later headers differ.
    for (const auto &h : puts.first().headers) {
        contentType |= h.first == "content-type" && h.second == "application/octet-stream";
        bearer |= h.first == "authorization";
    }
    EXPECT_TRUE(contentType) << "the ticket's headers arrive with the PUT";
    EXPECT_FALSE(bearer) << "the session's token never goes to storage";

    // The optional is tested before it is dereferenced, so a missing avatar fails the check
    // instead of crashing.
    EXPECT_TRUE(space().avatar && space().avatar->startsWith(QStringLiteral("image:")));
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("更换"));
    EXPECT_TRUE(page.find(QStringLiteral("orvane-avatar-remove"))->isVisible());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();

    // Removing needs no confirmation and brings the initial back.
    ASSERT_TRUE(c->removeAvatar());
    ASSERT_TRUE(page.waitFor(c, "hasAvatar", false));
    EXPECT_FALSE(space().avatar.has_value());
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("上传头像"));
}

TEST_F(OrvaneAvatarFlowTest, AStorageFailureShowsAnErrorToastAndChangesNothing)
{
    orvanes::OrvaneManageController *c = open();
    ASSERT_TRUE(c);
    // Only the storage PUT is set to fail, so the ticket request before it still succeeds.
    page.service().serverError(500, onRoute("PUT", QStringLiteral("/storage/{avatarId}")));
    ASSERT_TRUE(c->changeAvatar(cropped));
    // busy is already true when changeAvatar returns, so this wait cannot pass before the upload
    // has ended.
    ASSERT_TRUE(page.waitFor(c, "busy", false));
    // Leaves time for a late toast, so the count of one below also rules out a second message.
    runFor(100);
    ASSERT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("500"))) << page.errorToasts.first().toStdString();
    EXPECT_FALSE(c->hasAvatar());
    EXPECT_FALSE(space().avatar.has_value());
    EXPECT_TRUE(page.service().requestsTo(base() + QStringLiteral("/{avatarId}/complete"), "POST").isEmpty());
}

TEST_F(OrvaneAvatarFlowTest, AMemberSeesTheAvatarWithoutButtons)
{
    // The roles are changed before open(), so the page loads with the member's view from the
    // start. The loop edits roles in place and adds or removes nobody, which keeps mine valid.
    FakeMember *mine = space().member(page.service().accounts().findByEmail(QStringLiteral("page@example.cn"))->id);
    ASSERT_TRUE(mine);
    // Hand the space to another member and stay as a plain member.
    for (FakeMember &m : space().members) {
        // Bots are passed over, and the break keeps it to a single new owner.
        if (m.userId != mine->userId && m.role != QStringLiteral("BOT")) {
            m.role = QStringLiteral("OWNER");
            break;
        }
    }
    mine->role = QStringLiteral("MEMBER");
    orvanes::OrvaneManageController *c = open();
    ASSERT_TRUE(c);
    QQuickItem *row = page.find(QStringLiteral("orvane-avatar-row"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("仅管理员可更换"));
    QQuickItem *upload = page.find(QStringLiteral("orvane-avatar-upload"));
    // Both forms are accepted: a button that was never created and one that is hidden.
    EXPECT_TRUE(!upload || !upload->isVisible());
    // The controller has to refuse by itself, not just rely on the button being out of sight.
    EXPECT_FALSE(c->changeAvatar(cropped));
}

} // namespace
} // namespace orvane::test

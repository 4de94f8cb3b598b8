// The personal pages' controllers against the fake service, signed in for
// real: a setting moves only on the service's reply, account deletion ends
// with the same local clean-up as a sign-out, and the transcription key is
// sent once and kept nowhere.
#include "core/auth/auth_providers.h"
#include "core/auth/local_sign_out.h"
#include "core/diagnostics/perf_overlay.h"
#include "core/logging/app_logger.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/storage/app_paths.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/about/about_controller.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/privacy/privacy_security_controller.h"
#include "features/orvanes/application/transcription/voice_transcription_controller.h"
#include "support/log_capture.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::orvanes;

// Drives the privacy, hub, transcription and about controllers through a provider container whose
// requests end at an in-process fake service. SetUp signs in one account, so a test starts with a
// live session and with `me` pointing at the service's record of it. The usual path is to watch a
// provider, take its notifier, call a method whose bool tells whether work was started, and pump
// waitUntil until the state moves. Results are then read from the controller's texts, from the
// requests the service recorded, and from the session or files on disk. Some state used here is
// process-wide (offline flag, sign-out steps, overlay flag), so the tests that touch it put it
// back.
class PersonalControllersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The providers go into the registry before the sign-in and before a test reads them. The
        // ASSERTs below are fatal, and GoogleTest skips the test body when SetUp fails fatally.
        registerOrvaneProviders(page.container().registry());
        registerOrvanePageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // The address has to match the one the harness uses when signIn() gets no argument. Tests
        // dereference `me` without a check, so a null result must stop here.
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
    }

    FakeService &service() { return page.service(); }
    ProviderContainer &container() { return page.container(); }
    bool waitUntil(const std::function<bool()> &p) { return page.waitUntil(p); }
    // An unsent request comes back as an empty object. at() on it throws, but a negative
    // contains() check would pass, so callers first wait until the request is known to have
    // finished.
    boost::json::object lastBody(const QString &path, const QByteArray &method)
    {
        const auto request = service().lastRequest(path, method);
        return request ? boost::json::parse(request->body.toStdString()).as_object() : boost::json::object{};
    }
    // Hands out a copy of the user, which stays valid if the session is replaced or ended
    // afterwards. The result is nullopt once signed out.
    std::optional<UserProfile> sessionProfile()
    {
        const auto &current = container().read(sessionManagerProvider)->current();
        return current ? std::optional<UserProfile>(current->user) : std::nullopt;
    }

    PageHarness page;
    // Borrowed from the service inside `page`, not owned. Copy what is needed from it before a
    // step that deletes the account.
    const FakeAccount *me = nullptr;
};

// Each setting: start the change, read what the page shows, and the one
// request it must make.
struct SettingCase {
    const char *name;
    QString path;
    QByteArray method;
    std::string key;
    // The wire form, which can differ from the argument: choosePresence takes "nobody" while the
    // body carries "NOBODY".
    boost::json::value sent;
    // Returns whether a request was started, so one function serves both the accepted first call
    // and the refused repeats.
    std::function<bool(ProviderContainer &)> change;
    std::function<QVariant(ProviderContainer &)> shown;
    // The value a fresh account shows. QVariant lets a bool and the label texts share one table.
    QVariant before;
    QVariant after;
};

// The three settings run in one session, one after the other, and the part after the loop builds
// on the state they leave behind.
TEST_F(PersonalControllersTest, ASettingSendsOneKeyAndMovesOnlyOnTheReply)
{
    auto privacyWatch = container().watch(privacySecurityProvider);
    auto hubWatch = container().watch(personalHubProvider);
    auto privacy = [](ProviderContainer &c) { return c.notifier(privacySecurityProvider); };
    auto hub = [](ProviderContainer &c) { return c.notifier(personalHubProvider); };
    const std::vector<SettingCase> cases{
        {"discoverable", QStringLiteral("/users/me"), "PATCH", "discoverable", false,
         [&](ProviderContainer &c) { return privacy(c)->setDiscoverable(false); },
         [&](ProviderContainer &c) { return QVariant(privacy(c)->discoverable()); }, true, false},
        {"presence", QStringLiteral("/users/me/presence"), "PATCH", "visibility", "NOBODY",
         [&](ProviderContainer &c) { return privacy(c)->choosePresence(QStringLiteral("nobody")); },
         [&](ProviderContainer &c) { return QVariant(privacy(c)->presenceLabelText()); }, QStringLiteral("好友"),
         QStringLiteral("没有人")},
        {"retention", QStringLiteral("/users/me"), "PATCH", "notificationRetentionDays", 30,
         [&](ProviderContainer &c) { return hub(c)->chooseRetention(30); },
         [&](ProviderContainer &c) { return QVariant(hub(c)->retentionValue()); }, QStringLiteral("90 天"),
         QStringLiteral("30 天")},
    };
    for (const SettingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases use PATCH /users/me. Without this reset the retention case would count
        // 2 requests instead of 1.
        service().clearRequests();
        EXPECT_EQ(c.shown(container()), c.before);
        // Holds back one reply on this route, which keeps the change in flight long enough for the
        // repeated call and the unchanged value to be checked. It must be set before the change
        // starts.
        service().delayResponses(300, onRoute(c.method, c.path), 1);
        ASSERT_TRUE(c.change(container()));
        EXPECT_FALSE(c.change(container())) << "a second tap while the first runs sends nothing";
        EXPECT_EQ(c.shown(container()), c.before) << "nothing moves before the service answers";
        ASSERT_TRUE(waitUntil([&] { return c.shown(container()) == c.after; }));
        EXPECT_EQ(service().requestCount(c.path, c.method), 1);
        const auto body = lastBody(c.path, c.method);
        // Exactly one key: a body with more fields would also write settings the person did not
        // touch.
        EXPECT_EQ(body.size(), 1u);
        EXPECT_EQ(body.at(c.key), c.sent);
        // The value now equals the target, so this refusal covers choosing the same value, unlike
        // the one above, which was made during the request.
        EXPECT_FALSE(c.change(container())) << "choosing the shown value sends nothing";
        EXPECT_EQ(service().requestCount(c.path, c.method), 1);
    }

    // A refused change keeps the old value and reaches the error toast.
    service().serverError(500, onRoute("PATCH", QStringLiteral("/users/me")), 1);
    // The loop left discoverable at false, so true is a real change and is not turned away as the
    // value already shown.
    ASSERT_TRUE(privacy(container())->setDiscoverable(true));
    // Waits for the action to end rather than for the value, because after a refusal the value
    // does not move and there would be nothing to wait for.
    ASSERT_TRUE(waitUntil([&] { return !privacy(container())->discoverableAction()->busy(); }));
    EXPECT_FALSE(privacy(container())->discoverable());
    EXPECT_EQ(page.errorToasts.size(), 1);
    // The session's own copy of the profile has to stay as it was too, not just what the
    // controller shows.
    EXPECT_FALSE(sessionProfile()->discoverable);
}

// Both calls ask for a value that differs from the fresh account's (discoverable true, presence
// 好友), so being offline is what refuses them and not the same-value check.
TEST_F(PersonalControllersTest, OfflineChangesNothing)
{
    auto watch = container().watch(privacySecurityProvider);
    auto *privacy = container().notifier(privacySecurityProvider);
    OfflineState::markOffline();
    // The controller picks up the offline flag through the event loop, so it has to be seen
    // offline before the calls below mean anything.
    ASSERT_TRUE(waitUntil([&] { return !privacy->online(); }));
    EXPECT_FALSE(privacy->setDiscoverable(false));
    EXPECT_FALSE(privacy->choosePresence(QStringLiteral("everyone")));
    EXPECT_EQ(service().requestCount(QStringLiteral("/users/me"), "PATCH"), 0);
    // The flag is set through static calls and outlives the fixture. Left offline, it would carry
    // over into later tests in the same process.
    OfflineState::markOnline();
}

// Registers an extra sign-out step that records the user id it is given, then compares what a
// deletion and an ordinary sign-out leave in that list.
TEST_F(PersonalControllersTest, AccountDeletionRunsTheSignOutCleanUp)
{
    QStringList cleaned;
    // A static pointer lets the step below do without captures. The captures of a coroutine lambda
    // live in the lambda object and not in the coroutine frame, so they could be gone when the
    // coroutine runs.
    static QStringList *sink = nullptr;
    // Assigned separately because a static's initializer runs once per process, while `cleaned` is
    // a new list on each run of the test.
    sink = &cleaned;
    const int token = LocalSignOut::add(QStringLiteral("test"), [](QString userId) -> QCoro::Task<> {
        sink->append(userId);
        co_return;
    });
    auto watch = container().watch(privacySecurityProvider);
    auto *privacy = container().notifier(privacySecurityProvider);
    QSignalSpy deleted(privacy, &PrivacySecurityController::accountDeleted);
    // The file is asserted to exist first, so that its absence after the deletion proves a
    // removal.
    const QString sessionFile = AppPaths::sessionFilePath();
    ASSERT_TRUE(QFile::exists(sessionFile));

    // Refusals: an empty field sends nothing; a wrong password keeps the dialog's state.
    EXPECT_FALSE(privacy->deleteAccount(QString()));
    EXPECT_EQ(privacy->deleteError(), QStringLiteral("请输入当前密码以确认注销。"));
    EXPECT_EQ(service().requestCount(QStringLiteral("/users/me"), "DELETE"), 0);
    // True means that the request was started, not that the account is gone. The service's refusal
    // arrives later through deleteError().
    ASSERT_TRUE(privacy->deleteAccount(QStringLiteral("wrong-pass-1")));
    EXPECT_TRUE(privacy->deleting());
    EXPECT_FALSE(privacy->deleteAccount(QStringLiteral("wrong-pass-1"))) << "busy";
    ASSERT_TRUE(waitUntil([&] { return !privacy->deleting(); }));
    EXPECT_EQ(privacy->deleteError(), QStringLiteral("当前密码不正确。"));
    EXPECT_TRUE(sessionProfile());
    // A refused deletion must not have run a single clean-up step, or the person would lose local
    // data while still having the account.
    EXPECT_TRUE(cleaned.isEmpty());

    // Copied now because `me` points at the service's record, which the deletion below may take
    // away.
    const QString myId = me->id;
    ASSERT_TRUE(privacy->deleteAccount(QStringLiteral("pass-word-1")));
    ASSERT_TRUE(waitUntil([&] { return deleted.size() == 1; }));
    EXPECT_FALSE(sessionProfile());
    EXPECT_FALSE(QFile::exists(sessionFile));
    // One entry with the right id: the step ran once and was told whose data to clear.
    EXPECT_EQ(cleaned, QStringList{myId}) << "the same local steps as a sign-out";

    // A sign-out of another account runs the very same steps.
    ASSERT_TRUE(page.signIn(QStringLiteral("second@example.cn")));
    const QString secondId = service().accounts().findByEmail(QStringLiteral("second@example.cn"))->id;
    // logout() is a coroutine, and runUntil drives the event loop until it has finished, so the
    // list can be compared straight away.
    runUntil(container().read(sessionManagerProvider)->logout());
    EXPECT_EQ(cleaned, (QStringList{myId, secondId}));
    // The registered step writes through `sink` into a local list. It has to be removed before
    // that list goes out of scope, or a later sign-out would write to a dead object.
    LocalSignOut::remove(token);
    sink = nullptr;
}

// Takes the form through three outcomes: refused locally, refused by the service, accepted.
TEST_F(PersonalControllersTest, PasswordChangeKeepsThisDeviceSignedIn)
{
    auto watch = container().watch(privacySecurityProvider);
    auto *privacy = container().notifier(privacySecurityProvider);
    // The repeat differs from the new password, which is found before a request is made. The call
    // returns false and the error is there at once, with no wait.
    EXPECT_FALSE(privacy->changePassword(QStringLiteral("pass-word-1"), QStringLiteral("new-pass-1"),
                                         QStringLiteral("new-pass-2")));
    EXPECT_EQ(privacy->passwordError(), QStringLiteral("两次输入的新密码不一致。"));
    // The form itself is consistent, so the call starts. That the current password is wrong is
    // known only to the service.
    ASSERT_TRUE(privacy->changePassword(QStringLiteral("not-mine-1"), QStringLiteral("new-pass-1"),
                                        QStringLiteral("new-pass-1")));
    ASSERT_TRUE(waitUntil([&] { return !privacy->changingPassword(); }));
    EXPECT_EQ(privacy->passwordError(), QStringLiteral("当前密码不正确。"));

    ASSERT_TRUE(privacy->changePassword(QStringLiteral("pass-word-1"), QStringLiteral("new-pass-1"),
                                        QStringLiteral("new-pass-1")));
    ASSERT_TRUE(waitUntil([&] { return privacy->passwordDone(); }));
    EXPECT_TRUE(privacy->passwordError().isEmpty());
    // Still signed in, with a working session.
    ASSERT_TRUE(privacy->setDiscoverable(false));
    // The value moves on a successful reply only, so this shows that the service still accepts the
    // session after the password change.
    ASSERT_TRUE(waitUntil([&] { return !privacy->discoverable(); }));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// Lists the files below `root` whose raw bytes contain `needle`. The match is case-sensitive and
// knows nothing of encodings, so callers pass the text as it would be stored, here UTF-8.
QStringList filesHolding(const QString &root, const QByteArray &needle)
{
    QStringList hits;
    // Hidden and system entries are left out by default and have to be asked for, as application
    // data often sits in such places.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is passed over without a report.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            hits << path;
    }
    return hits;
}

// Follows one configuration through its life: first save, edit without a key, switch of provider,
// search for leaked keys, removal.
TEST_F(PersonalControllersTest, TranscriptionKeyIsWriteOnly)
{
    // Created before the controller, so that log lines from the entire flow are captured.
    LogCapture log;
    const QString spaceId = service().store().createSpace(QStringLiteral("晨星"), *me).id;
    // The provider takes the space id as its argument. The watch and the notifier must be given
    // the same id to reach the same controller.
    auto watch = container().watch(voiceTranscriptionProvider(spaceId));
    auto *c = container().notifier(voiceTranscriptionProvider(spaceId));
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    EXPECT_EQ(c->rowValue(), QStringLiteral("未配置"));

    c->openSheet();
    ASSERT_TRUE(c->sheetOpen());
    // Nothing is configured yet, so there is no stored key to fall back on and an empty one is
    // refused.
    EXPECT_FALSE(c->save(QString()));
    EXPECT_EQ(c->sheetError(), QStringLiteral("首次配置请填写 API Key"));
    c->selectProvider(QStringLiteral("openai_compatible"));
    // The person typed no model. The switch of provider filled in its default.
    EXPECT_EQ(c->model(), QStringLiteral("whisper-1"));
    // The protocol tray marks the chosen segment, whose value is its wire.
    QStringList marked;
    for (const QVariant &segment : c->providerItems())
        if (segment.toMap().value(QStringLiteral("selected")).toBool())
            marked << segment.toMap().value(QStringLiteral("value")).toString();
    EXPECT_EQ(marked, QStringList{QStringLiteral("openai_compatible")});
    EXPECT_TRUE(c->sheetError().isEmpty()) << "a switch clears the error";
    c->setBaseUrl(QStringLiteral("http://asr.example.cn/v1"));
    const QString secret = QStringLiteral("sk-live-7f3a9c-secret");
    EXPECT_FALSE(c->save(secret));
    EXPECT_EQ(c->sheetError(), QStringLiteral("接口地址必须为有效的 HTTPS 地址"));
    // The fake service records the route pattern with {id}, not the actual space id. Zero requests
    // means that a valid key was not sent along with an unacceptable address.
    EXPECT_EQ(service().requestCount(QStringLiteral("/orvanes/{id}/asr-config"), "PUT"), 0);

    // URL schemes are case-insensitive, so the upper-case form must pass the HTTPS check.
    c->setBaseUrl(QStringLiteral("HTTPS://asr.example.cn/v1"));
    // This spy stays for the rest of the test and its count adds up: 1 for the first save, 2 for
    // the edit, 3 for the other provider, 4 for the removal.
    QSignalSpy finished(c, &VoiceTranscriptionController::sheetFinished);
    ASSERT_TRUE(c->save(secret));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_FALSE(c->sheetOpen());
    EXPECT_EQ(c->rowValue(), QStringLiteral("已开启"));
    const auto body = lastBody(QStringLiteral("/orvanes/{id}/asr-config"), "PUT");
    EXPECT_EQ(body.at("apiKey").as_string(), secret.toStdString());
    EXPECT_EQ(body.at("model").as_string(), "whisper-1");

    // Reopened: the key field starts empty and hints at the mask; the same
    // base URL with no key keeps the stored one.
    ASSERT_TRUE(c->reload());
    // After the reload the form is filled from what the service returned, so the checks on the
    // hint cover the service's mask and not text left from the last save.
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    c->openSheet();
    EXPECT_TRUE(c->keyHint().endsWith(QStringLiteral(" · 留空保持不变")));
    EXPECT_FALSE(c->keyHint().contains(secret));
    c->setEnabled(false);
    // Passes with an empty key because the base URL has not changed since the stored
    // configuration.
    ASSERT_TRUE(c->save(QString()));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    // The field has to be absent rather than an empty string, so that the request says nothing
    // about the key. The wait for the second finish ensures that this is the edit's body and not
    // the first save's.
    EXPECT_FALSE(lastBody(QStringLiteral("/orvanes/{id}/asr-config"), "PUT").contains("apiKey"));
    EXPECT_EQ(c->rowValue(), QStringLiteral("已停用"));

    // A provider without a model never sends one.
    c->openSheet();
    c->selectProvider(QStringLiteral("deepseek"));
    // Puts a model into the form on purpose, although this provider takes none, to show that it is
    // dropped from the request.
    c->setModel(QStringLiteral("whisper-1"));
    c->setBaseUrl(QStringLiteral("https://api.deepseek.com"));
    // The base URL differs from the stored one, so this save needs a key of its own.
    ASSERT_TRUE(c->save(QStringLiteral("sk-other-2")));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 3; }));
    EXPECT_FALSE(lastBody(QStringLiteral("/orvanes/{id}/asr-config"), "PUT").contains("model"));

    // Nowhere on disk, in the cache or in the log. The cached read is there
    // (with the mask only) once the cache has written it.
    ASSERT_TRUE(c->reload());
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    // Unlike the route patterns above, the cache key is built from the real space id and also from
    // the user id.
    const QString cacheKey =
        OfflineCache::keyFor(QStringLiteral("/orvanes/") + spaceId + QStringLiteral("/asr-config"), {}, me->id);
    ASSERT_TRUE(OfflineCache::peek(cacheKey)) << "the read itself is cached";
    const QString cacheFile =
        AppPaths::offlineCacheDirectory() + QLatin1Char('/') + OfflineCache::fileNameFor(cacheKey);
    // The cache writes its files in the background. Searching before the flush has ended could
    // miss the very file that matters.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(cacheFile) && !OfflineCache::isFlushingForTesting(); }));
    // Shows that the file holds the configuration read. Otherwise the search below could find
    // nothing simply because nothing had been stored.
    EXPECT_TRUE(readFile(cacheFile).contains("apiKeyMask"));
    // Log lines still in memory must reach the disk before the files are searched.
    AppLogger::instance().flush();
    const QStringList holding = filesHolding(QDir::homePath(), secret.toUtf8());
    EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(log.anyContains(secret));
    EXPECT_FALSE(log.anyContains(QStringLiteral("sk-other-2")));

    // Removal: the row reads 未配置 without a reload.
    c->openSheet();
    // Taken before the removal and compared after it: an equal count shows that the row changed
    // without another read.
    const int gets = service().requestCount(QStringLiteral("/orvanes/{id}/asr-config"), "GET");
    ASSERT_TRUE(c->remove());
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 4; }));
    EXPECT_EQ(c->rowValue(), QStringLiteral("未配置"));
    EXPECT_EQ(service().requestCount(QStringLiteral("/orvanes/{id}/asr-config"), "GET"), gets);
}

// Two failures are queued: the first load uses one and the first tap's retry the other. The second
// tap's retry is the third GET and succeeds.
TEST_F(PersonalControllersTest, TranscriptionRowRetriesAFailedLoadBeforeOpening)
{
    const QString spaceId = service().store().createSpace(QStringLiteral("晨星"), *me).id;
    // Queued before the provider is watched, because watching starts the first load.
    service().serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/asr-config")), 2);
    auto watch = container().watch(voiceTranscriptionProvider(spaceId));
    auto *c = container().notifier(voiceTranscriptionProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    EXPECT_TRUE(c->loadFailed());
    EXPECT_EQ(c->rowValue(), QStringLiteral("加载失败"));
    EXPECT_EQ(c->rowSubtitle(), QStringLiteral("读取失败，点击重试"));
    // After a failed load this tap starts another load instead of opening the sheet. An empty form
    // would suggest that nothing is configured.
    c->openSheet();
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    EXPECT_FALSE(c->sheetOpen()) << "the retry failed too";
    c->openSheet();
    // No further tap is needed: the sheet opens by itself once the retried load succeeds.
    ASSERT_TRUE(waitUntil([&] { return c->sheetOpen(); }));
    EXPECT_FALSE(c->loadFailed());
}

// A refused removal keeps the sheet open with the service's own message (no
// text of the client's) and the form usable; the next try removes it.
TEST_F(PersonalControllersTest, TranscriptionRemovalRefusedKeepsTheSheetWithTheServicesMessage)
{
    // A removal needs something to remove, so a configuration is saved first.
    const QString spaceId = service().store().createSpace(QStringLiteral("晨星"), *me).id;
    auto watch = container().watch(voiceTranscriptionProvider(spaceId));
    auto *c = container().notifier(voiceTranscriptionProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    QSignalSpy finished(c, &VoiceTranscriptionController::sheetFinished);
    c->openSheet();
    c->setBaseUrl(QStringLiteral("https://api.deepseek.com"));
    ASSERT_TRUE(c->save(QStringLiteral("sk-key-1")));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));

    // Fails a single DELETE, so the second remove() further down gets through with no other
    // change.
    service().serverError(500, onRoute("DELETE", QStringLiteral("/orvanes/{id}/asr-config")), 1);
    c->openSheet();
    ASSERT_TRUE(c->remove());
    // Waits for saving() to end, since a refused removal keeps the sheet open and does not emit
    // sheetFinished.
    ASSERT_TRUE(waitUntil([&] { return !c->saving(); }));
    EXPECT_TRUE(c->sheetOpen());
    EXPECT_EQ(c->sheetError(), QStringLiteral("服务器出了点问题，请稍后重试。")) << "the shared table's text";
    EXPECT_EQ(c->rowValue(), QStringLiteral("已开启")) << "nothing removed yet";

    ASSERT_TRUE(c->remove());
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(c->rowValue(), QStringLiteral("未配置"));
}

// Covers two switches: the proxy bypass, which is toggled and put back, and the performance
// overlay, which is remembered through a marker file.
TEST_F(PersonalControllersTest, AboutSwitchesAreProcessWideAndKept)
{
    auto watch = container().watch(aboutProvider);
    auto *about = container().notifier(aboutProvider);
    EXPECT_EQ(about->proxyRule(), QStringLiteral("DOMAIN,127.0.0.2,DIRECT"));

    // Read instead of assumed, because the switch is shared by the process and an earlier test may
    // have touched it. The two toggles bring it back to this value.
    const bool bypass = about->bypassProxy();
    about->toggleBypassProxy();
    EXPECT_EQ(about->bypassProxy(), !bypass);
    EXPECT_EQ(about->bypassSubtitle(), !bypass ? QStringLiteral("已绕过系统代理") : QStringLiteral("默认跟随系统代理"));
    about->toggleBypassProxy();
    EXPECT_EQ(about->bypassProxy(), bypass);

    const QString marker = AppPaths::perfOverlayFilePath();
    // Gives the overlay a known starting point, whatever ran before.
    PerfOverlay::set(false);
    EXPECT_FALSE(about->perfOverlay());
    about->togglePerfOverlay();
    EXPECT_TRUE(about->perfOverlay());
    EXPECT_TRUE(QFile::exists(marker));
    // Clears the flag in memory and leaves the marker file alone, which is the state of a fresh
    // process. load() then has to turn the flag on from the file.
    PerfOverlay::enabled().set(false);
    PerfOverlay::load();
    EXPECT_TRUE(about->perfOverlay()) << "the next launch shows it again";
    // Switching off deletes the marker, which also leaves nothing behind for later tests.
    about->togglePerfOverlay();
    EXPECT_FALSE(QFile::exists(marker));
}

// Six requests exist and five are shown. The same controller is then kept through a sign-out, so
// its texts must change in place.
TEST_F(PersonalControllersTest, HubShowsFivePendingRequestsAndSignedOutDefaults)
{
    const FakeAccount &other = service().accounts().createAccount(
        QStringLiteral("other@example.cn"), QStringLiteral("pass-word-1"), QStringLiteral("别人"));
    for (int i = 0; i < 6; ++i) {
        FakeSpace &space = service().store().createSpace(QStringLiteral("空间 %1").arg(i), other, true);
        FakeJoinRequest r;
        r.id = QStringLiteral("jr-%1").arg(i);
        r.orvaneId = space.id;
        // The request comes from the signed-in account and the space belongs to the other one, so
        // these are requests this person is waiting on.
        r.userId = me->id;
        r.displayName = QStringLiteral("测试用户");
        r.requestedAt = Clock::instance().now();
        // Stored before the hub is first watched, so that its first load already finds them.
        space.joinRequests.append(r);
    }
    auto watch = container().watch(personalHubProvider);
    auto *hub = container().notifier(personalHubProvider);
    // Attached while the list is still empty, so the model's signals are checked as rows arrive.
    // In Fatal mode a broken model contract aborts the test.
    QAbstractItemModelTester tester(hub->pendingRequests(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return hub->hasPendingRequests(); }));
    EXPECT_EQ(hub->pendingRequests()->rowCount(), 5);
    EXPECT_EQ(hub->name(), QStringLiteral("测试用户"));
    EXPECT_EQ(hub->heroLabel(), QStringLiteral("个人资料：测试用户"));
    EXPECT_TRUE(hub->retentionTappable());

    // `hub` is not fetched again after this: a controller that was already on screen has to follow
    // the end of the session.
    runUntil(container().read(sessionManagerProvider)->logout());
    ASSERT_TRUE(waitUntil([&] { return !hub->signedIn(); }));
    EXPECT_EQ(hub->name(), QStringLiteral("未登录"));
    EXPECT_EQ(hub->secondLine(), QStringLiteral("—"));
    // With no profile to read, the row falls back to the default text, and it is no longer
    // tappable because there is no account to change.
    EXPECT_EQ(hub->retentionValue(), QStringLiteral("90 天"));
    EXPECT_FALSE(hub->retentionTappable());
    EXPECT_TRUE(hub->userCode().isEmpty());
}

// Stands in for the on-device bots' answer whether local bots exist.
const StateProvider<bool> localBotsExist{QStringLiteral("testLocalBotsExist"), false};

TEST_F(PersonalControllersTest, TheLocalBotsRowFollowsWhetherLocalBotsExist)
{
    // Set before the hub is first watched, so the hub is built on the replacement. ref.watch makes
    // the answer follow the state, where a plain read would give it once.
    container().override(hasLocalModelBotsProvider, [](Ref &ref) { return ref.watch(localBotsExist); });
    auto watch = container().watch(personalHubProvider);
    auto *hub = container().notifier(personalHubProvider);
    QSignalSpy changed(hub, &PersonalHubController::legacyLocalBotsChanged);
    EXPECT_FALSE(hub->showLegacyLocalBots());

    container().notifier(localBotsExist)->set(true);
    ASSERT_TRUE(waitUntil([&] { return hub->showLegacyLocalBots(); }));
    container().notifier(localBotsExist)->set(false);
    ASSERT_TRUE(waitUntil([&] { return !hub->showLegacyLocalBots(); }));
    // One signal per flip: false to true to false makes 2. A higher count would mean signals
    // without a change.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace orvane::test

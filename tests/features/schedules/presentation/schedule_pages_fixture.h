/*
 * Builds a signed-in client around a running fake service and tears it down so that the next test
 * starts fresh. SetUp clears the shared state, creates an owner and a member, links session,
 * transport, client and repository, and seeds the demo space. Pages reach the service through the
 * client placed in the container, while tests steer them with the clock, the service's faults and
 * the changes stream. The counting helpers then tell what was sent.
 */
#pragma once

// The schedule pages over the real fake service, with a manual clock
// declared before the service so that debounces and delayed answers wait for
// the test, and a container of their own.

#include "core/actions/action_state.h"
#include "core/providers/provider_container.h"
#include "core/realtime/realtime_providers.h"
#include "features/feature_fixture.h"
#include "features/schedules/application/schedule_registration.h"
#include "features/tasks/api/schedule_repository.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/routes/route_families.h"
#include "support/manual_clock.h"
#include "support/scoped_time_zone.h"

namespace orvane::test {

class SchedulePagesTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Cache, offline mark and toasts are shared by the whole process, so they are cleared both
        // here and in TearDown; a cached list left by another test would show before the first
        // request.
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // As at start-up: failures of actions reach the error toast.
        ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
        DesktopNetworkPrefs::bypassProxy().set(true);
        registerNativeHttpChannel(channels.registry);
        // The base URL below needs a running service. A failed assertion in SetUp also keeps the
        // test body from running.
        ASSERT_TRUE(service.isRunning());
        owner = &service.accounts().createAccount(QStringLiteral("owner@example.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("岚主"));
        member = &service.accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                   QStringLiteral("成员"));
        transport = std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()),
                                                   std::make_shared<NativeUrlSessionClient>());
        session = std::make_shared<AccountSession>();
        signInAs(*owner);
        api = std::make_shared<ApiClient>(session, transport);
        repo = std::make_shared<ScheduleRepository>(api);
        runUntil(OfflineCache::ensureLoaded());
        service.store().seedDemo(*owner);
        spaceId = service.store().spacesOf(owner->id).first()->id;
        service.store().addMember(*service.store().space(spaceId), member->id, QStringLiteral("MEMBER"),
                                  member->displayName);
        container.override(apiClientProvider, api);
        container.override(orvaneChangesProvider, changes);
        schedules::registerSchedulePageProviders(container.registry());
    }
    void TearDown() override
    {
        // The order matters: pages let go first, then the faults are cleared, and the 5000 on the
        // clock lets answers still held back go out while the service and sink are there.
        watches.clear();
        service.clearFaults();
        clock.advance(5000);
        runFor(20);
        ActionFeedback::setErrorSink({});
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }
    // Client and repository share this session object, so writing to it changes the user for
    // requests made later, without building them again.
    void signInAs(const FakeAccount &account)
    {
        session->token = service.accounts().issueTokens(account.id).accessToken;
        session->userId = account.id;
    }
    FakeSchedule &demoSchedule(int i = 0) { return service.store().schedules()[i]; }
    int previews() const { return service.requestCount(QStringLiteral("/orvanes/{id}/schedules/preview"), "POST"); }
    // Gives only the rule from the last preview body as text, or an empty string when nothing was
    // sent, so a comparison fails instead of crashing.
    QString lastPreviewRule() const
    {
        const auto r = service.lastRequest(QStringLiteral("/orvanes/{id}/schedules/preview"), "POST");
        if (!r)
            return QString();
        const auto body = boost::json::parse(r->body.toStdString()).as_object();
        return QString::fromStdString(boost::json::serialize(body.at("rule")));
    }

    ScopedTimeZone zone{"Asia/Shanghai"};
    ManualClock clock{Clock::TimePoint(std::chrono::seconds(1'772'330'400))}; // 2026-03-01 10:00 in Shanghai, a Sunday
    ScopedChannelRegistry channels;
    FakeService service;
    FakeAccount *owner = nullptr;
    FakeAccount *member = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<ScheduleRepository> repo;
    std::shared_ptr<EventStream<RealtimeOrvaneChange>> changes = std::make_shared<EventStream<RealtimeOrvaneChange>>();
    QString spaceId;
    ProviderContainer container;
    // Declared last and so destroyed first, which ends any watch still open before the container
    // it belongs to goes away.
    std::vector<Subscription> watches;
};

} // namespace orvane::test

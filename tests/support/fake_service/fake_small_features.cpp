/*
 * Keeps presence, previews and release data for one fake service and builds the JSON that
 * describes them. The state is found through a registry keyed by the service's address, so callers
 * with the same service share one object. Setters change that state silently, while pushPresence
 * also sends the change over the service's realtime connections. Demo seeding uses the silent
 * setters.
 */
#include "support/fake_service/fake_small_features.h"

#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_realtime.h"
#include "support/fake_service/fake_service.h"

#include <QObject>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::registryOf;
using fake_helpers::u8;

} // namespace

// The map holds the state by shared pointer, so the returned reference survives growth of the map
// and ends with the service.
FakeSmallFeatures &fakeSmallFeatures(FakeService &service)
{
    auto &map = registryOf<FakeSmallFeatures>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeSmallFeatures>(service));
        FakeService *key = &service;
        // Without this removal a later service at the same address would inherit the old state.
        // The signal comes from the QObject destructor, when the FakeService part is already gone,
        // so the handler uses the pointer purely as a key.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeSmallFeatures>().remove(key); });
    }
    return *it.value();
}

std::optional<boost::json::object> FakeSmallFeatures::turnIceServer(const QString &spec)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    if (parts.size() < 4)
        return std::nullopt;
    bool okPort = false;
    const uint port = parts[1].toUInt(&okPort);
    const QString host = parts[0];
    const QString user = parts[2];
    // Everything after the third colon is the password: "relay:3478:bob:a:b" splits into five
    // parts and yields "a:b".
    const QString password = parts.mid(3).join(QLatin1Char(':'));
    if (host.isEmpty() || !okPort || port == 0 || port > 65535 || user.isEmpty() || password.isEmpty())
        return std::nullopt;
    const QString base = QStringLiteral("turn:%1:%2?transport=").arg(host).arg(port);
    return boost::json::object{
        {"urls", boost::json::array{u8(base + QStringLiteral("udp")), u8(base + QStringLiteral("tcp"))}},
        {"username", u8(user)},
        {"credential", u8(password)}};
}

void FakeSmallFeatures::setPresence(const QString &userId, Presence presence)
{
    m_presence.insert(userId, presence);
}

const FakeSmallFeatures::Presence *FakeSmallFeatures::presence(const QString &userId) const
{
    // The returned pointer leads into the hash, so use it before the next setPresence.
    const auto it = m_presence.constFind(userId);
    return it == m_presence.constEnd() ? nullptr : &*it;
}

void FakeSmallFeatures::pushPresence(const QString &userId, Presence presence)
{
    // Stored before sending, so a read prompted by the frame already finds the new presence.
    setPresence(userId, presence);
    boost::json::object frame{
        {"kind", "presence_changed"}, {"userId", u8(userId)}, {"online", presence.online}, {"hidden", presence.hidden}};
    frame["lastSeenAt"] =
        presence.lastSeenAt ? boost::json::value(u8(isoUtc(*presence.lastSeenAt))) : boost::json::value(nullptr);
    FakeRealtime &realtime = m_service.realtime();
    for (const FakeRealtimeConnection &c : realtime.connections()) {
        if (c.open)
            realtime.sendTo(c.id, frame);
    }
}

std::optional<boost::json::object> FakeSmallFeatures::preview(const QString &url) const
{
    // The match is exact; the URL is not trimmed here.
    const auto it = m_previews.constFind(url);
    if (it == m_previews.constEnd())
        return std::nullopt;
    return *it;
}

boost::json::object FakeSmallFeatures::releaseJson(const QString &version, qint64 build, bool mandatory,
                                                   const QString &notes)
{
    boost::json::object latest{{"version", u8(version)}, {"build", build}, {"notes", u8(notes)}};
    boost::json::object download{{"url", "https://downloads.orvane.test/orvane-" + u8(version) + ".dmg"},
                                 {"sha256", nullptr},
                                 {"byteSize", 48 * 1024 * 1024 + 314572}};
    // updateAvailable is true whatever the build number, so the caller must pick a build that
    // fits.
    return {{"latest", std::move(latest)},
            {"updateAvailable", true},
            {"mandatory", mandatory},
            {"download", std::move(download)},
            {"storeUrl", nullptr}};
}

void seedDemoSmallFeatures(FakeService &service)
{
    FakeSmallFeatures &small = fakeSmallFeatures(service);
    const Clock::TimePoint now = Clock::instance().now();
    int i = 0;
    for (const auto &a : service.accounts().all()) {
        FakeSmallFeatures::Presence p;
        // Accounts cycle through four states: online, seen five minutes ago, seen three hours ago,
        // hidden. The fifth account is online again.
        switch (i++ % 4) {
        case 0:
            p.online = true;
            break;
        case 1:
            p.lastSeenAt = now - std::chrono::minutes(5);
            break;
        case 2:
            p.lastSeenAt = now - std::chrono::hours(3);
            break;
        default:
            p.hidden = true;
            break;
        }
        small.setPresence(a->id, p);
    }
    small.setPreview(QStringLiteral("https://example.com/guide"),
                     {{"url", "https://example.com/guide"},
                      {"title", "岚驿协作指南"},
                      {"description", "从前置条件到最终确认：一步步带团队把任务做完。"},
                      {"siteName", "EXAMPLE.COM"},
                      {"imageUrl", nullptr},
                      {"status", "READY"}});
}

} // namespace orvane::test

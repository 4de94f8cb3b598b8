#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <boost/json.hpp>
#include <optional>

namespace orvane::test {

class FakeService;

// Presence, link previews, the latest release, feedback, reports and the ICE
// servers of a fake service: what tests and the development service set and
// read.
class FakeSmallFeatures {
public:
    explicit FakeSmallFeatures(FakeService &service) : m_service(service) {}

    struct Presence {
        bool online = false;
        bool hidden = false;
        std::optional<Clock::TimePoint> lastSeenAt;
    };
    // A user's presence; users without one are left out of batch answers.
    void setPresence(const QString &userId, Presence presence);
    const Presence *presence(const QString &userId) const;
    // Sets the presence and pushes {"kind":"presence_changed",…} to every open connection.
    void pushPresence(const QString &userId, Presence presence);

    // The preview the service answers for a URL (trimmed); unknown URLs answer FAILED.
    void setPreview(const QString &url, boost::json::object preview) { m_previews.insert(url, std::move(preview)); }
    std::optional<boost::json::object> preview(const QString &url) const;

    // The release the release endpoint describes (the `appRelease` object);
    // none answers NOT_FOUND, as a service without release checks does.
    void setRelease(std::optional<boost::json::object> release) { m_release = std::move(release); }
    const std::optional<boost::json::object> &release() const { return m_release; }
    // A release of the given build, newer than every client build, optionally mandatory.
    static boost::json::object releaseJson(const QString &version, qint64 build, bool mandatory,
                                           const QString &notes = {});

    // What GET /transfer/ice-servers answers: these servers (none by default)
    // for ttlSeconds.
    boost::json::array iceServers;
    qint64 iceTtlSeconds = 600;
    // The ICE entry of a TURN relay given as "host:port:user:password" (the
    // password may hold colons), its URLs over UDP and TCP; none when the
    // text is not of that form.
    static std::optional<boost::json::object> turnIceServer(const QString &spec);

    // The n-th presence batch request (from 1) answers 500; 0: none.
    int failPresenceBatch = 0;
    int presenceBatches = 0;

    QList<boost::json::object> feedback;      // bodies of POST /feedback, in order
    QHash<QString, QByteArray> screenshots;   // screenshot id -> uploaded bytes
    QHash<QString, qint64> screenshotTickets; // screenshot id -> announced byteSize
    QList<boost::json::object> reports;       // bodies of POST /reports, in order
    int nextScreenshot = 1;

private:
    FakeService &m_service;
    QHash<QString, Presence> m_presence;
    QHash<QString, boost::json::object> m_previews;
    std::optional<boost::json::object> m_release;
};

// The small features' state of a service, created on first use.
FakeSmallFeatures &fakeSmallFeatures(FakeService &service);

// Presence for the demo members and previews for the links of the demo hall.
void seedDemoSmallFeatures(FakeService &service);

} // namespace orvane::test

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// What creating a bot checks beyond its name (the computers it names are the
// local-hosts resource's, fakeLocalHosts):
// a taken name, scopes the service does not know and a workspace path that
// is not absolute come back as VALIDATION_FAILED with the field named.
class FakeBotCreate {
public:
    explicit FakeBotCreate(FakeService &service) : m_service(service) {}

    // A host listed to every account, in its wire form; `patch` members
    // replace the defaults (see FakeLocalHosts::addHost).
    boost::json::object &addHost(const QString &id, const QString &displayName, const boost::json::object &patch = {});
    QList<boost::json::object> &hosts();
    // The service hands new local-bridge bots to the computer itself.
    bool provisionOnHost = false;
    // Names the service refuses as taken.
    QStringList takenNames;

private:
    FakeService &m_service;
};

FakeBotCreate &fakeBotCreate(FakeService &service);
void installBotCreateRoutes(FakeService &service);

// The development service's computer for the demo account.
void seedDemoLocalHost(FakeService &service);

} // namespace orvane::test

#pragma once

namespace orvane::test {

class FakeService;

// Each resource family of the fake service registers its routes here, one
// file per family. installDefaultRoutes runs them all in a new service.
void installHealthRoutes(FakeService &service);
void installAuthRoutes(FakeService &service);
void installOrvaneRoutes(FakeService &service);
void installTaskRoutes(FakeService &service);
void installBlueprintRoutes(FakeService &service);
void installScheduleRoutes(FakeService &service);
void installProfileRoutes(FakeService &service);
void installAttachmentRoutes(FakeService &service);
void installSharedFileRoutes(FakeService &service);
void installSocialRoutes(FakeService &service);
void installChatRoutes(FakeService &service);
void installSmallFeatureRoutes(FakeService &service);
void installBotRoutes(FakeService &service);
void installNotificationRoutes(FakeService &service);
void installBotCreateRoutes(FakeService &service);
void installLocalHostRoutes(FakeService &service);
void installReminderRoutes(FakeService &service);
void installCharacterCardRoutes(FakeService &service);
void installStorageRoutes(FakeService &service);
// After the chat routes: it hands the user's sends on to them.
void installBotTokenRoutes(FakeService &service);

inline void installDefaultRoutes(FakeService &service)
{
    installHealthRoutes(service);
    installAuthRoutes(service);
    installOrvaneRoutes(service);
    installTaskRoutes(service);
    installBlueprintRoutes(service);
    installScheduleRoutes(service);
    installProfileRoutes(service);
    installAttachmentRoutes(service);
    installSharedFileRoutes(service);
    installSocialRoutes(service);
    installChatRoutes(service);
    installSmallFeatureRoutes(service);
    installBotRoutes(service);
    installNotificationRoutes(service);
    installBotCreateRoutes(service);
    installLocalHostRoutes(service);
    installReminderRoutes(service);
    installCharacterCardRoutes(service);
    installStorageRoutes(service);
    installBotTokenRoutes(service);
}

} // namespace orvane::test

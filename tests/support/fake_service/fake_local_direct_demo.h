#pragma once

#include <QString>

namespace orvane::test {

class FakeService;

// The demo space's on-device bot "本机助手" (LOCAL_DIRECT, a member of the
// space): its id, or empty without a demo space. Its token is the one bot
// creation hands out ("ovb_secret_" + id).
QString seedDemoLocalDirectBot(FakeService &service, const QString &demoUserId);

} // namespace orvane::test

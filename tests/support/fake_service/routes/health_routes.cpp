/*
 * Answers GET /health with a fixed ok body and no sign-in check, so it needs no other state.
 */
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/route_families.h"

namespace orvane::test {

void installHealthRoutes(FakeService &service)
{
    service.on("GET", QStringLiteral("/health"), [&service](const FakeRequest &) {
        return service.ok(boost::json::object{{"status", "ok"}});
    });
}

} // namespace orvane::test

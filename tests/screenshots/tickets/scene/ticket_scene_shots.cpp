#include "tickets/scene/ticket_scene_shots.h"

#include "features/tickets/presentation/scene/ticket_moment.h"
#include "features/tickets/ticket_samples.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

using namespace orvane::tickets;

QVariantMap ticketSceneProperties(test::PageHarness &page, const QString &stage)
{
    const bool send = stage == QLatin1String("sent");
    TicketStyleSettings style;
    style.enabled = true;
    style.era = TicketEra::industrial;
    auto *scene =
        new TicketSceneController(send ? test_fixture::orderTicket() : test_fixture::receiptTicket(3),
                                  send ? TicketMomentKind::send : TicketMomentKind::receipt, style,
                                  send ? std::optional<QString>(QStringLiteral("周一鸣 等 2 人")) : std::nullopt,
                                  TicketMoment::timingOf(style.era), nullptr, &page.engine());
    {
        // Run the scene to the stage on a clock of its own, then hold it there.
        test::ManualClock clock;
        scene->start();
        const int print = TicketMoment::timingOf(style.era).printMs;
        if (stage == QLatin1String("feeding")) {
            clock.advance(460 + print / 2);
        } else if (stage == QLatin1String("printed")) {
            clock.advance(460 + print + 320);
            scene->dragStarted();
            scene->dragMoved(24);
        } else if (stage == QLatin1String("tearing")) {
            clock.advance(460 + print + 320);
            scene->tapped();
            clock.advance(180);
        } else {
            clock.advance(460 + print + 100);
        }
        scene->dispose();
    }
    return {{QStringLiteral("scene"), QVariant::fromValue<QObject *>(scene)}};
}

} // namespace orvane::screenshots

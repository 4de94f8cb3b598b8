// The four machines held to pictures at rest: idle, printing and sending.

#include "../paper/ticket_fixture.h"
#include "features/tickets/presentation/machines/ticket_machine.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using test::render::contactSheet;
using test::render::paintImage;
using test_fixture::matchesTicketGolden;

QImage machineImage(const TicketSkin &skin, bool busy, bool sending)
{
    // Room for the shadows below and beside the box.
    return paintImage(
        QSizeF(machineWidth + 40, machineHeight + 60), 2,
        [&](QPainter &p) {
            p.translate(20, 16);
            paintTicketMachine(p, skin, busy, sending, machineRestPose(skin, busy));
        },
        QColor::fromRgba(skin.background));
}

class MachineGolden : public ::testing::TestWithParam<TicketEra> {};

TEST_P(MachineGolden, IdleBusyAndSendingInLightAndDark)
{
    const TicketEra era = GetParam();
    std::vector<QImage> cells;
    for (bool dark : {false, true}) {
        const TicketSkin &skin = TicketSkin::of(era, dark);
        cells.push_back(machineImage(skin, false, false));
        cells.push_back(machineImage(skin, true, false));
        cells.push_back(machineImage(skin, true, true));
    }
    const QImage sheet = contactSheet(cells, 3);
    EXPECT_TRUE(matchesTicketGolden(sheet, QStringLiteral("machine_") + ticketEraTexts(era).id));
}

INSTANTIATE_TEST_SUITE_P(Eras, MachineGolden,
                         ::testing::Values(TicketEra::medieval, TicketEra::industrial, TicketEra::modern,
                                           TicketEra::future),
                         [](const auto &info) { return ticketEraTexts(info.param).id.toStdString(); });

} // namespace
} // namespace orvane::tickets

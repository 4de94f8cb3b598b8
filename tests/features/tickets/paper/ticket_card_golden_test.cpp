// The cards and the stub held to pictures: per era a sheet of the order slip,
// the receipt without signers and the receipt with five, light and dark.

#include "features/tickets/presentation/paper/ticket_paper.h"
#include "ticket_fixture.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using test::render::contactSheet;
using test::render::paintImage;
using test_fixture::matchesTicketGolden;
using test_fixture::orderTicket;
using test_fixture::receiptTicket;

QImage cardImage(const TicketCardSpec &spec, qreal dpr = 2)
{
    return paintImage(
        QSizeF(ticketWidth + 32, spec.height + 40), dpr,
        [&](QPainter &p) {
            p.translate(16, 14);
            paintTicketCard(p, spec);
        },
        QColor::fromRgba(spec.skin->background));
}

TicketCardSpec cardSpec(TicketData data, const TicketSkin &skin, double height = 410)
{
    TicketCardSpec spec;
    spec.data = std::move(data);
    spec.skin = &skin;
    spec.height = height;
    return spec;
}

class CardGolden : public ::testing::TestWithParam<TicketEra> {};

TEST_P(CardGolden, OrderReceiptAndSignedReceiptInLightAndDark)
{
    const TicketEra era = GetParam();
    std::vector<QImage> cells;
    for (bool dark : {false, true}) {
        const TicketSkin &skin = TicketSkin::of(era, dark);
        cells.push_back(cardImage(cardSpec(orderTicket(), skin)));
        cells.push_back(cardImage(cardSpec(receiptTicket(0), skin)));
        cells.push_back(cardImage(cardSpec(receiptTicket(5), skin)));
    }
    EXPECT_TRUE(matchesTicketGolden(contactSheet(cells, 3), QStringLiteral("card_") + ticketEraTexts(era).id));
}

INSTANTIATE_TEST_SUITE_P(Eras, CardGolden,
                         ::testing::Values(TicketEra::medieval, TicketEra::industrial, TicketEra::modern,
                                           TicketEra::future),
                         [](const auto &info) { return ticketEraTexts(info.param).id.toStdString(); });

TEST(StubGolden, EveryEraLightAndDark)
{
    std::vector<QImage> cells;
    const TicketData direct = test_fixture::listRowReceipt();
    for (bool dark : {false, true})
        for (TicketEra era : allTicketEras()) {
            const TicketSkin &skin = TicketSkin::of(era, dark);
            cells.push_back(paintImage(
                QSizeF(340, 84 + 24), 2,
                [&](QPainter &p) {
                    p.translate(10, 8);
                    paintTicketStub(p, direct, skin, 320);
                },
                QColor::fromRgba(skin.background)));
        }
    EXPECT_TRUE(matchesTicketGolden(contactSheet(cells, 4), QStringLiteral("card_stubs")));
}

} // namespace
} // namespace orvane::tickets

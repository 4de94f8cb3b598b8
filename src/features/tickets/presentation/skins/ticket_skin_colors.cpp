#include "features/tickets/presentation/skins/ticket_skin_colors.h"

#include "features/tickets/presentation/skins/ticket_skin.h"

#include <cmath>

namespace orvane::tickets {

TicketSkinColors TicketSkins::colors(TicketEra era, bool dark) const
{
    const TicketSkin &skin = TicketSkin::of(era, dark);
    TicketSkinColors c;
    c.background = QColor::fromRgba(skin.background);
    c.onBackground = QColor::fromRgba(skin.onBackground);
    c.onBackgroundMuted = QColor::fromRgba(skin.onBackgroundMuted);
    c.button = QColor::fromRgba(skin.button);
    c.onButton = QColor::fromRgba(skin.onButton);
    c.buttonRadius = skin.buttonRadius;
    c.holder = QColor::fromRgba(skin.holder);
    c.onHolder = QColor::fromRgba(skin.onHolder);
    c.holderChip = QColor::fromRgba(skin.holderChip);
    c.holderRadius = skin.holderRadius;
    c.slotShadow = QColor::fromRgba(skin.slotShadow);
    c.slotShadowClear = c.slotShadow;
    c.slotShadowClear.setAlpha(0);
    const QStringList families = skin.families();
    c.fontFamily = families.isEmpty() ? QString() : families.first();
    c.holderName = ticketEraTexts(era).holderName;
    c.isDark = skin.isDark;
    return c;
}

QSize TicketSkins::layerSize(double width, double height, double factor) const
{
    return QSize(int(std::ceil(width * factor)), int(std::ceil(height * factor)));
}

} // namespace orvane::tickets

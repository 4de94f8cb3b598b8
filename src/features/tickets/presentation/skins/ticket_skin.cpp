#include "features/tickets/presentation/skins/ticket_skin.h"

#include "shared/design/text_style.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <array>

namespace orvane::tickets {
namespace {

// The colours of one brightness, in the order of the skin's fields.
struct Colours {
    QRgb background, onBackground, onBackgroundMuted;
    QRgb paper, paperEdge, ink, inkMuted, perforation, qrBackground, qrForeground;
    QRgb accent, onAccent, button, onButton;
    QRgb holder, holderChip, slotShadow;
};

// What an era keeps across brightness: radii, the holder's text, type, timing.
struct EraFrame {
    TicketEra era;
    double buttonRadius;
    QRgb onHolder;
    double holderRadius;
    std::optional<QString> fontFamily;
    QStringList fontFallback;
    int printDurationMs;
    QPointF printCurveP1, printCurveP2;
    int dropDurationMs;
};

TicketSkin makeSkin(const EraFrame &f, bool dark, const Colours &c)
{
    return TicketSkin{
        .era = f.era,
        .isDark = dark,
        .background = c.background,
        .onBackground = c.onBackground,
        .onBackgroundMuted = c.onBackgroundMuted,
        .paper = c.paper,
        .paperEdge = c.paperEdge,
        .ink = c.ink,
        .inkMuted = c.inkMuted,
        .perforation = c.perforation,
        .qrBackground = c.qrBackground,
        .qrForeground = c.qrForeground,
        .accent = c.accent,
        .onAccent = c.onAccent,
        .button = c.button,
        .onButton = c.onButton,
        .buttonRadius = f.buttonRadius,
        .holder = c.holder,
        .onHolder = f.onHolder,
        .holderChip = c.holderChip,
        .holderRadius = f.holderRadius,
        .slotShadow = c.slotShadow,
        .fontFamily = f.fontFamily,
        .fontFallback = f.fontFallback,
        .printDurationMs = f.printDurationMs,
        .printCurveP1 = f.printCurveP1,
        .printCurveP2 = f.printCurveP2,
        .dropDurationMs = f.dropDurationMs,
    };
}

// The variant for the other brightness: every colour and the brightness
// replaced, everything else kept from the base.
TicketSkin variantOf(const TicketSkin &base, const Colours &c)
{
    EraFrame frame{base.era,          base.buttonRadius,    base.onHolder,     base.holderRadius, base.fontFamily,
                   base.fontFallback, base.printDurationMs, base.printCurveP1, base.printCurveP2, base.dropDurationMs};
    return makeSkin(frame, !base.isDark, c);
}

const EraFrame &frameOf(TicketEra era)
{
    static const std::array<EraFrame, 4> frames{{
        {TicketEra::medieval,
         10.0,
         0xFFF6E7CC,
         20.0,
         QStringLiteral("Baskerville"),
         {QStringLiteral("Songti SC"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
          QStringLiteral("serif")},
         1700,
         {0.35, 0.1},
         {0.3, 1.0},
         380},
        {TicketEra::industrial,
         12.0,
         0xFFF4E3C8,
         12.0,
         QStringLiteral("American Typewriter"),
         {QStringLiteral("Courier New"), QStringLiteral("Songti SC"), QStringLiteral("Noto Serif CJK SC"),
          QStringLiteral("serif")},
         1560,
         {0.37, 0.0},
         {0.63, 1.0},
         320},
        {TicketEra::modern,
         16.0,
         0xFFFFFFFF,
         30.0,
         std::nullopt,
         {QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")},
         1150,
         {0.37, 0.0},
         {0.63, 1.0},
         300},
        {TicketEra::future,
         6.0,
         0xFFE8F1F5,
         6.0,
         QStringLiteral("DIN Alternate"),
         {QStringLiteral("sans-serif-condensed"), QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("sans-serif")},
         620,
         {0.2, 0.8},
         {0.2, 1.0},
         240},
    }};
    return frames[static_cast<int>(era)];
}

constexpr Colours medievalLight{0xFFEDE0C5, 0xFF33241A, 0xFF735C43, 0xFFF9F0DA, 0x224A3420, 0xFF33241A,
                                0xFF6E553A, 0xFFC4AE80, 0xFFFDF6E6, 0xFF33241A, 0xFFA3271F, 0xFFFBEDE0,
                                0xFFA3271F, 0xFFFBEDE0, 0xFF7A4B2A, 0xFF5F3A1F, 0x5733241A};
constexpr Colours medievalDark{0xFF19120E, 0xFFF3E6CC, 0xFFC6B18B, 0xFF2B211A, 0x28F0D8B0, 0xFFF4E7CE,
                               0xFFC0A986, 0xFF634F3A, 0xFFEDE2C9, 0xFF2B211A, 0xFFE25D52, 0xFFFFF4EC,
                               0xFFC43B31, 0xFFFFF2E8, 0xFF6A4024, 0xFF52301A, 0x8F000000};
constexpr Colours industrialLight{0xFFE9DFC8, 0xFF2A2620, 0xFF5E5546, 0xFFF8F1E0, 0x1A332618, 0xFF2B2A28,
                                  0xFF5F584C, 0xFFBFB08C, 0xFFFCF7EC, 0xFF2B2A28, 0xFF1F4D3F, 0xFFF8F1E0,
                                  0xFF1F4D3F, 0xFFF8F1E0, 0xFF5E2424, 0xFF461818, 0x5714100A};
constexpr Colours industrialDark{0xFF161310, 0xFFF1E8D4, 0xFFB3A78F, 0xFF26211B, 0x24E8D9BC, 0xFFF2E8D5,
                                 0xFFB5A890, 0xFF5A4F3E, 0xFFECE3CF, 0xFF26211B, 0xFF4FB090, 0xFF0B1F19,
                                 0xFF3E8F75, 0xFFF8F1E0, 0xFF6B2A2A, 0xFF521E1E, 0xA6000000};
constexpr Colours modernLight{0xFFF4F5F8, 0xFF14161C, 0xFF646978, 0xFFFFFFFF, 0x1214161C, 0xFF14161C,
                              0xFF646978, 0xFFC9CDD6, 0xFFFFFFFF, 0xFF14161C, 0xFF009E77, 0xFFFFFFFF,
                              0xFF5B3CF5, 0xFFFFFFFF, 0xFF5B3CF5, 0xFF4428D9, 0x4214161C};
constexpr Colours modernDark{0xFF0F1115, 0xFFF1F3F7, 0xFF9AA0AE, 0xFF1A1D24, 0x1FFFFFFF, 0xFFF2F4F8,
                             0xFF98A0B0, 0xFF3A404F, 0xFFECEFF4, 0xFF14161C, 0xFF14C89A, 0xFF062019,
                             0xFF7A63FF, 0xFFFFFFFF, 0xFF6A4DF7, 0xFF5138CC, 0xB3000000};
constexpr Colours futureLight{0xFFE8EDF2, 0xFF0B1A24, 0xFF4F6573, 0xFFF7FAFC, 0x73009DBA, 0xFF0B1A24,
                              0xFF4F6573, 0xFFB4C3CF, 0xFFFFFFFF, 0xFF0B1A24, 0xFF009DBA, 0xFFFFFFFF,
                              0xFF009DBA, 0xFFFFFFFF, 0xFF15222E, 0xFF243546, 0x47009DBA};
constexpr Colours futureDark{0xFF0A0D12, 0xFFE8F1F5, 0xFF8FA3B0, 0xFF1A232E, 0x995CF2FF, 0xFFE8F1F5,
                             0xFF9DB2C0, 0xFF3F5466, 0xFFE1EFF5, 0xFF0B1A24, 0xFF5CF2FF, 0xFF062028,
                             0xFF5CF2FF, 0xFF062028, 0xFF121821, 0xFF1E2833, 0x6B5CF2FF};

// Each era's colours by brightness, and which of the two is its base skin:
// dark for the medieval and future eras, light for the others.
struct EraColours {
    bool baseDark;
    const Colours &light;
    const Colours &dark;
};

const EraColours &coloursOf(TicketEra era)
{
    static const std::array<EraColours, 4> colours{{{true, medievalLight, medievalDark},
                                                    {false, industrialLight, industrialDark},
                                                    {false, modernLight, modernDark},
                                                    {true, futureLight, futureDark}}};
    return colours[static_cast<int>(era)];
}

TicketSkin baseSkin(TicketEra era)
{
    const EraColours &c = coloursOf(era);
    return makeSkin(frameOf(era), c.baseDark, c.baseDark ? c.dark : c.light);
}

// Whether the digits 0..9 of the family's regular face share one advance.
bool hasTabularDigits(const QString &family)
{
    QFont font;
    font.setFamilies({family});
    font.setPixelSize(24);
    const QFontMetricsF metrics(font);
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != zero)
            return false;
    }
    return true;
}

// Faces shipped with the client's platform fonts whose figures are tabular,
// in the era's manner: a book serif, a typewriter, plain sans for the rest.
QStringList tabularCandidates(TicketEra era)
{
    switch (era) {
    case TicketEra::medieval:
        return {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")};
    case TicketEra::industrial:
        return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")};
    case TicketEra::modern:
    case TicketEra::future:
        return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")};
    }
    return {};
}

// The named family and fallbacks; when the first of them this machine has
// draws proportional digits (or none is here), the era's first installed
// tabular face goes in front of it, so that figures line up in columns while
// Chinese text still falls through to the named CJK faces.
QStringList resolveFamilies(TicketEra era)
{
    const EraFrame &frame = frameOf(era);
    QStringList families;
    if (frame.fontFamily)
        families << *frame.fontFamily;
    else
        families << TextStyle::defaultFamilies().first(); // the platform's default face
    for (const QString &fallback : frame.fontFallback) {
        if (!families.contains(fallback))
            families << fallback;
    }
    qsizetype first = -1;
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (QFontDatabase::hasFamily(families[i])) {
            first = i;
            break;
        }
    }
    if (first < 0 || !hasTabularDigits(families[first])) {
        for (const QString &candidate : tabularCandidates(era)) {
            if (QFontDatabase::hasFamily(candidate) && hasTabularDigits(candidate)) {
                families.insert(first >= 0 ? first : families.size(), candidate);
                break;
            }
        }
    }
    // Emoji in titles come from the colour face, as everywhere else.
    families << TextStyle::emojiFamily();
    return families;
}

} // namespace

const TicketSkin &TicketSkin::of(TicketEra era, bool dark)
{
    static const std::array<TicketSkin, 4> bases{baseSkin(TicketEra::medieval), baseSkin(TicketEra::industrial),
                                                 baseSkin(TicketEra::modern), baseSkin(TicketEra::future)};
    const int i = static_cast<int>(era);
    const EraColours &c = coloursOf(era);
    if (dark == c.baseDark)
        return bases[i];
    // The other brightness, built once from the base on first use.
    static const std::array<TicketSkin, 4> variants = [] {
        const auto variant = [](TicketEra e) {
            const EraColours &ec = coloursOf(e);
            return variantOf(bases[static_cast<int>(e)], ec.baseDark ? ec.light : ec.dark);
        };
        return std::array<TicketSkin, 4>{variant(TicketEra::medieval), variant(TicketEra::industrial),
                                         variant(TicketEra::modern), variant(TicketEra::future)};
    }();
    return variants[i];
}

QEasingCurve TicketSkin::printCurve() const
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(printCurveP1, printCurveP2, QPointF(1, 1));
    return curve;
}

TicketSkin::Text TicketSkin::text(double size, std::optional<QRgb> color, double height, double spacing,
                                  int weight) const
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.letterSpacing = spacing;
    QFont font = style.font();
    font.setFamilies(families());
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setOverline(false);
    return Text{font, QColor::fromRgba(color.value_or(ink)), height};
}

QStringList TicketSkin::families() const
{
    // Resolved once: the installed fonts do not change while the client runs.
    static const std::array<QStringList, 4> resolved{
        resolveFamilies(TicketEra::medieval), resolveFamilies(TicketEra::industrial),
        resolveFamilies(TicketEra::modern), resolveFamilies(TicketEra::future)};
    return resolved[static_cast<int>(era)];
}

} // namespace orvane::tickets

/*
 * Offers the design tokens to QML and signals when they change. Reads go through tokens(), which
 * asks AppTheme on each call; m_shown is only the copy that the subscription compares against to
 * decide whether to emit themeChanged.
 */
#include "shared/design/design_tokens.h"

#include "shared/design/app_theme.h"
#include "shared/design/card_shadow.h"
#include "shared/design/orvane_page_insets.h"

namespace orvane {

DesignTokens::DesignTokens(QObject *parent) : QObject(parent), m_shown(tokens())
{
    m_subscription = AppTheme::appliedTokens().subscribe([this](const std::optional<AppV2Tokens> &) {
        // Compares through tokens() rather than the argument, so an empty value counts as the
        // light tokens and applying equal tokens emits nothing.
        if (tokens() == m_shown)
            return;
        // Stored before the signal, so a handler that causes another notification is compared with
        // the new tokens.
        m_shown = tokens();
        emit themeChanged();
    });
}

DesignTokens::~DesignTokens()
{
    // The callback captures this and must not outlive the object.
    AppTheme::appliedTokens().unsubscribe(m_subscription);
}

const AppV2Tokens &DesignTokens::tokens() const
{
    const auto &applied = AppTheme::appliedTokens().value();
    return applied ? *applied : AppV2Tokens::light();
}

QVariantList DesignTokens::cardShadow() const
{
    QVariantList out;
    for (const BoxShadow &s : v20CardShadow(tokens().palette()))
        out.append(QVariant::fromValue(s));
    return out;
}

double DesignTokens::pageTop(double windowWidth, double viewPaddingTop) const
{
    return OrvanePageInsets::topOf(windowWidth, viewPaddingTop);
}

double DesignTokens::pageBottom(double paddingBottom, double extra) const
{
    return OrvanePageInsets::bottomOf(paddingBottom, extra);
}

QFont DesignTokens::titleFont(double size, int weight) const
{
    // Only the font is taken from the style, so an empty colour will do.
    return tokens().title(size, QColor(), weight).font();
}

QFont DesignTokens::labelFont(double size, int weight) const
{
    return tokens().label(size, QColor(), weight).font();
}

QFont DesignTokens::numberFont(double size, int weight) const
{
    // Unlike title and label, number takes the colour first.
    return tokens().number(QColor(), size, weight).font();
}

EdgeInsets DesignTokens::pageInsets(double windowWidth, double viewPaddingTop, double paddingBottom,
                                    double bottomExtra) const
{
    const QMarginsF m = OrvanePageInsets::page(windowWidth, viewPaddingTop, paddingBottom, bottomExtra);
    EdgeInsets e;
    e.left = m.left();
    e.top = m.top();
    e.right = m.right();
    e.bottom = m.bottom();
    return e;
}

} // namespace orvane

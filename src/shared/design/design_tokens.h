#pragma once

#include "shared/design/app_type.h"
#include "shared/design/app_v2_tokens.h"

#include <QFont>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Edge insets for QML (left, top, right, bottom), in logical pixels.
class EdgeInsets {
    Q_GADGET
    QML_VALUE_TYPE(edgeInsets)
    Q_PROPERTY(double left MEMBER left)
    Q_PROPERTY(double top MEMBER top)
    Q_PROPERTY(double right MEMBER right)
    Q_PROPERTY(double bottom MEMBER bottom)

public:
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The design tokens as QML sees them: `Tokens.palette.card`,
// `Tokens.v2.title(20)`, `Tokens.typeRamp.bodyMedium`,
// `Tokens.pageInsets(width)`. Follows the theme the application applied;
// before the first one, the static light tokens. Text styles are read through
// the `v2` property (not through invokables on the singleton) so that a
// binding that uses one is re-evaluated when the theme changes.
class DesignTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tokens)
    QML_SINGLETON
    Q_PROPERTY(orvane::AppV2Tokens v2 READ v2 NOTIFY themeChanged)
    Q_PROPERTY(orvane::AppV2Palette palette READ palette NOTIFY themeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(orvane::TypeRamp typeRamp READ typeRamp NOTIFY themeChanged)
    Q_PROPERTY(QVariantList cardShadow READ cardShadow NOTIFY themeChanged)
    Q_PROPERTY(QStringList monoFallback READ monoFallback CONSTANT)

public:
    explicit DesignTokens(QObject *parent = nullptr);
    ~DesignTokens() override;

    const AppV2Tokens &tokens() const;
    AppV2Tokens v2() const { return tokens(); }
    AppV2Palette palette() const { return tokens().palette(); }
    bool isDark() const { return tokens().isDark(); }
    TypeRamp typeRamp() const { return TypeRamp::of(tokens().palette()); }
    QVariantList cardShadow() const;
    QStringList monoFallback() const { return AppType::monoFallback(); }

    // The font of a standard text style, for `font:` bindings:
    // `font: Tokens.labelFont(14, 600)` is `Tokens.v2.label(14, color, 600).font`
    // (a style's font never depends on the theme). Calls on the value type
    // `v2` do not compile ahead of time in Qt 6.4; these do.
    Q_INVOKABLE QFont titleFont(double size, int weight) const;
    Q_INVOKABLE QFont labelFont(double size, int weight) const;
    Q_INVOKABLE QFont numberFont(double size, int weight) const;

    Q_INVOKABLE double pageTop(double windowWidth, double viewPaddingTop = 0) const;
    Q_INVOKABLE double pageBottom(double paddingBottom = 0, double extra = 24) const;
    Q_INVOKABLE orvane::EdgeInsets pageInsets(double windowWidth, double viewPaddingTop = 0, double paddingBottom = 0,
                                              double bottomExtra = 24) const;

signals:
    // The applied theme's tokens changed (palette, styles, shadows).
    void themeChanged();

private:
    int m_subscription = 0;
    AppV2Tokens m_shown; // the tokens QML last saw
};

} // namespace orvane

#pragma once

#include "core/providers/provider.h"

#include <QString>
#include <optional>

namespace orvane {

// The pair of theme-style ids: light "day" or "arctic", dark "night" or "black".
struct ThemeStyle {
    QString light = QStringLiteral("day");
    QString dark = QStringLiteral("night");

    friend bool operator==(const ThemeStyle &, const ThemeStyle &) = default;
};

// Owns the theme-style pair. Built from the preference file; keeps the
// colour tables' style ids (VurireColors::lightStyle/darkStyle) in step.
class ThemeStyleController : public Notifier<ThemeStyle> {
    Q_OBJECT
    Q_PROPERTY(QString light READ light NOTIFY styleChanged)
    Q_PROPERTY(QString dark READ dark NOTIFY styleChanged)

public:
    // The state is the pair of styles alone.
    ThemeStyleController() { connect(this, &NotifierObject::changed, this, &ThemeStyleController::styleChanged); }

    ThemeStyle build(Ref &ref) override;

    QString light() const { return state().light; }
    QString dark() const { return state().dark; }

    // A missing id keeps its current value. An unchanged pair does nothing;
    // otherwise the style ids, the state and the stored preference change.
    void set(std::optional<QString> light, std::optional<QString> dark);
    Q_INVOKABLE void setLight(const QString &light) { set(light, std::nullopt); }
    Q_INVOKABLE void setDark(const QString &dark) { set(std::nullopt, dark); }
    // Back to "day" and "night".
    Q_INVOKABLE void reset();

signals:
    void styleChanged();
};

inline const NotifierProvider<ThemeStyleController> themeStyleProvider{QStringLiteral("themeStyle")};

} // namespace orvane

#pragma once

#include "core/appearance/accent_preset.h"
#include "core/providers/observable.h"
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/vurire_colors.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace orvane {

// The resolved colours of one brightness and accent, by role. A value; QML
// sees it as the `palette` of the Tokens singleton.
class AppV2Palette {
    Q_GADGET
    QML_VALUE_TYPE(v2Palette)
    Q_PROPERTY(bool isDark READ isDark)
    Q_PROPERTY(QString accentPresetId READ accentPresetId)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor card MEMBER card)
    Q_PROPERTY(QColor elevated MEMBER elevated)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary)
    Q_PROPERTY(QColor divider MEMBER divider)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(QColor accent MEMBER accent)
    Q_PROPERTY(QColor accentSoft MEMBER accentSoft)
    Q_PROPERTY(QColor success MEMBER success)
    Q_PROPERTY(QColor danger MEMBER danger)
    Q_PROPERTY(QColor warning MEMBER warning)
    Q_PROPERTY(QColor violet MEMBER violet)
    Q_PROPERTY(QColor panel MEMBER panel)
    Q_PROPERTY(QColor muted MEMBER muted)
    Q_PROPERTY(QColor ink MEMBER ink)
    Q_PROPERTY(QColor onAccent MEMBER onAccent)
    Q_PROPERTY(QColor inverse MEMBER inverse)
    Q_PROPERTY(QColor onInverse MEMBER onInverse)
    Q_PROPERTY(QColor gold MEMBER gold)
    Q_PROPERTY(QList<QColor> spriteColors READ spriteColorList)

public:
    Brightness brightness = Brightness::light;
    QColor background;
    QColor card; // alpha scaled by the card-opacity factor
    QColor elevated;
    QColor fill;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor divider;
    QColor border;
    QColor accent;
    QColor accentSoft;
    QColor success;
    QColor danger;
    QColor warning;
    QColor violet;
    QColor panel; // = card
    QColor muted; // = textTertiary
    QColor ink;   // = textPrimary
    QColor onAccent;
    QColor inverse; // = textPrimary
    QColor onInverse;
    QColor gold;
    AccentPreset accentPreset;

    // Table and accent -> palette, with the card opacity in force now.
    static AppV2Palette fromVurire(const VurireColors &table, AccentPreset accent = AccentPreset::royal);
    // The same over the table that the current style ids select.
    static AppV2Palette of(Brightness brightness, AccentPreset accent = AccentPreset::royal);

    bool isDark() const { return brightness == Brightness::dark; }
    QString accentPresetId() const { return accentPreset.name(); }
    // Darker, main, lighter tone of the accent: the mascot's body colours.
    std::array<QColor, 3> spriteColors() const;
    QList<QColor> spriteColorList() const;

    // The factor applied to card alpha, kept in 0.5..1.0.
    static double cardOpacity();
    static void setCardOpacity(double factor);
    // Cards are opaque while the ambient backdrop is off; otherwise they take
    // the user's setting.
    static void applyCardOpacity(AmbientBackdropMode mode, double setting);

    // Default-accent palettes of each brightness, built once on first use
    // (with the opacity and style ids in force then) and never rebuilt.
    static const AppV2Palette &light();
    static const AppV2Palette &dark();

    // The palette the application shows; starts as a light royal palette.
    // The application replaces it on every build.
    static Observable<AppV2Palette> &current();

    friend bool operator==(const AppV2Palette &, const AppV2Palette &) = default;
};

} // namespace orvane

#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace orvane {

// Light or dark rendering of the interface.
enum class Brightness { light, dark };

QString brightnessName(Brightness b); // "light" / "dark"

// The accent tone of one brightness: the accent, a softened accent and a
// darker-to-lighter three-colour gradient. Colours are ARGB.
struct AccentTone {
    quint32 main = 0;
    quint32 soft = 0;
    std::array<quint32, 3> gradient{};
};

// One of the twelve named accent colours the user can pick.
class AccentPreset {
public:
    enum Id : int { royal, sea, sky, mint, grass, lime, amber, coral, rose, pink, amethyst, graphite };
    static constexpr int count = 12;

    constexpr AccentPreset(Id id = royal) : m_id(id) {}

    Id id() const { return m_id; }
    QString name() const;  // the stored id, e.g. "royal"
    QString label() const; // the Chinese label, e.g. "皇家紫"
    quint32 color() const; // the base colour (ARGB)

    // The preset whose id equals the text exactly; anything else gives royal.
    static AccentPreset fromId(const std::optional<QString> &id);
    static const std::array<AccentPreset, count> &values();

    // Derived once per (preset, brightness) and cached for the life of the
    // process: the same object is returned every time.
    const AccentTone &tone(Brightness brightness) const;

    friend bool operator==(AccentPreset a, AccentPreset b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};

// Colour helpers shared by the palette code: linear mixing of every channel
// (alpha included) from a toward b by t, each channel rounded to 8 bits.
quint32 mixArgb(quint32 a, quint32 b, double t);

} // namespace orvane

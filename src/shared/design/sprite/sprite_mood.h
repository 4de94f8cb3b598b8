#pragma once

#include <QString>
#include <array>
#include <optional>

namespace orvane {

// The mascot's twelve moods, in declaration order.
enum class SpriteMood { idle, happy, thinking, sad, sleepy, surprised, laugh, angry, shy, smirk, speechless, sorry };

// What the mascot carries, in declaration order.
enum class SpriteAccessory {
    none,
    hearts,
    sparkles,
    check,
    tears,
    anger,
    sunglasses,
    partyHat,
    rosette,
    sweat,
    arms,
    wave,
    questionMark,
    dots,
    starEyes,
    salute,
};

inline constexpr int spriteMoodCount = 12;
inline constexpr int spriteAccessoryCount = 16;

const std::array<SpriteMood, spriteMoodCount> &allSpriteMoods();
const std::array<SpriteAccessory, spriteAccessoryCount> &allSpriteAccessories();

// The names as code and QML write them ("idle", "partyHat", ...).
QString spriteMoodName(SpriteMood mood);
QString spriteAccessoryName(SpriteAccessory accessory);
std::optional<SpriteMood> spriteMoodFromName(const QString &name);
std::optional<SpriteAccessory> spriteAccessoryFromName(const QString &name);

} // namespace orvane

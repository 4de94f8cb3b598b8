/*
 * Lists the moods and accessories and converts them to and from their text names. Both directions
 * read the same name tables, indexed by enum value, so a name written out reads back as the same
 * value.
 */
#include "shared/design/sprite/sprite_mood.h"

namespace orvane {
namespace {

// Must follow the enum's order. Too many names fail to compile, but too few leave null pointers at
// the end.
constexpr std::array<const char *, spriteMoodCount> kMoodNames = {
    "idle", "happy", "thinking", "sad", "sleepy", "surprised", "laugh", "angry", "shy", "smirk", "speechless", "sorry",
};

constexpr std::array<const char *, spriteAccessoryCount> kAccessoryNames = {
    "none",    "hearts", "sparkles", "check", "tears",        "anger", "sunglasses", "partyHat",
    "rosette", "sweat",  "arms",     "wave",  "questionMark", "dots",  "starEyes",   "salute",
};

} // namespace

const std::array<SpriteMood, spriteMoodCount> &allSpriteMoods()
{
    // Built once, on the first call; the casts rely on the enum running from 0 without gaps.
    static const auto all = [] {
        std::array<SpriteMood, spriteMoodCount> a{};
        for (int i = 0; i < spriteMoodCount; ++i)
            a[i] = SpriteMood(i);
        return a;
    }();
    return all;
}

const std::array<SpriteAccessory, spriteAccessoryCount> &allSpriteAccessories()
{
    static const auto all = [] {
        std::array<SpriteAccessory, spriteAccessoryCount> a{};
        for (int i = 0; i < spriteAccessoryCount; ++i)
            a[i] = SpriteAccessory(i);
        return a;
    }();
    return all;
}

QString spriteMoodName(SpriteMood mood)
{
    return QString::fromLatin1(kMoodNames[int(mood)]);
}
QString spriteAccessoryName(SpriteAccessory accessory)
{
    return QString::fromLatin1(kAccessoryNames[int(accessory)]);
}

std::optional<SpriteMood> spriteMoodFromName(const QString &name)
{
    // Exact, case-sensitive match: "happy" gives value 1, while "Happy" or an empty name gives
    // nullopt.
    for (int i = 0; i < spriteMoodCount; ++i)
        if (name == QLatin1String(kMoodNames[i]))
            return SpriteMood(i);
    return std::nullopt;
}

std::optional<SpriteAccessory> spriteAccessoryFromName(const QString &name)
{
    // "partyHat" matches at index 7, the enum's value for it.
    for (int i = 0; i < spriteAccessoryCount; ++i)
        if (name == QLatin1String(kAccessoryNames[i]))
            return SpriteAccessory(i);
    return std::nullopt;
}

} // namespace orvane

#pragma once

// Where each emoji's animation rests: the progress (0..1) of the frame shown
// while it does not play. Most rest on their first frame; these rest on the
// frame that shows them best. Free of Qt so that the asset generator shares it.

#include <array>
#include <string_view>
#include <utility>

namespace orvane::chat {

inline constexpr std::array<std::pair<std::string_view, double>, 12> kEmojiRestFrames{{
    {"birthdayCake", 0.3},
    {"brokenHeart", 0.5},
    {"collision", 0.1},
    {"beatingHeart", 0.5},
    {"confettiBall", 0.4},
    {"dottedLineFace", 0.4},
    {"fireworks", 0.7},
    {"heartHands", 0.4},
    {"question", 0.4},
    {"raisingHands", 0.4},
    {"partyPopper", 0.3},
    {"trophy", 0.7},
}};

// The rest progress of the animation file named `assetName` (its file name
// without folder and ".json"); 0 for every name outside the table.
constexpr double emojiRestProgress(std::string_view assetName)
{
    for (const auto &[name, progress] : kEmojiRestFrames) {
        if (name == assetName)
            return progress;
    }
    return 0.0;
}

} // namespace orvane::chat

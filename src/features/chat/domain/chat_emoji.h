#pragma once

// The chat's fixed catalogues: 139 emoji (in catalogue order, shown in four
// picker sections) and 24 named stickers, either of which a STICKER message
// carries by its wire key, and the reactions people put on messages, which
// are a catalogue emoji or one of ten stickers that stand for an emoji.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace orvane::chat {

// Catalogue order: parse walks it, and it is the order of first match.
enum class ChatEmoji : quint8 {
    redHeart,
    thumbsUp,
    muscle,
    joy,
    astonished,
    cry,
    thinkingFace,
    foldedHands,
    smirk,
    expressionless,
    grinning,
    smile,
    rofl,
    heartEyes,
    starStruck,
    wink,
    blush,
    sunglassesFace,
    pleading,
    loudlyCrying,
    rage,
    yawn,
    grimacing,
    screaming,
    partyPopper,
    confettiBall,
    fire,
    sparkles,
    clap,
    wave,
    salute,
    hugFace,
    eyes,
    rocket,
    birthdayCake,
    clinkingBeerMugs,
    kiss,
    slightlyHappy,
    upsideDownFace,
    neutralFace,
    pensive,
    relieved,
    grinSweat,
    sleep,
    sleepy,
    drool,
    sick,
    vomit,
    sneeze,
    hotFace,
    coldFace,
    woozy,
    mindBlown,
    cowboy,
    nerdFace,
    monocle,
    partyingFace,
    disguise,
    impSmile,
    frown,
    worried,
    sad,
    holdingBackTears,
    angry,
    cursing,
    zipperFace,
    raisedEyebrow,
    rollingEyes,
    heartFace,
    ok,
    thumbsDown,
    raisingHands,
    pointUp,
    pointDown,
    pointRight,
    crossedFingers,
    victory,
    loveYouGesture,
    callMeHand,
    fist,
    handshake,
    metal,
    sparklingHeart,
    brokenHeart,
    twoHearts,
    beatingHeart,
    oneHundred,
    collision,
    wrappedGift,
    balloon,
    trophy,
    goldMedal,
    soccerBall,
    directHit,
    lightBulb,
    crown,
    fireworks,
    zanyFace,
    winkyTongue,
    squintingTongue,
    stuckOutTongue,
    yum,
    unamused,
    triumph,
    weary,
    tired,
    sweat,
    anxiousWithSweat,
    scared,
    flushed,
    smileWithBigEyes,
    grin,
    laughing,
    happyCry,
    warmSmile,
    halo,
    melting,
    peeking,
    handOverMouth,
    smilingEyesWithHandOverMouth,
    shushingFace,
    exhale,
    dottedLineFace,
    diagonalMouth,
    moneyFace,
    clown,
    skull,
    xEyes,
    dizzyFace,
    shakingFace,
    seeNoEvilMonkey,
    hearNoEvilMonkey,
    speakNoEvilMonkey,
    poop,
    ghost,
    heartHands,
    checkMark,
    crossMark,
    question,
};

inline constexpr int kChatEmojiCount = 139;

// Every member, in catalogue order.
const QList<ChatEmoji> &allChatEmoji();

// The member name ("redHeart"), the wire key ("e:red_heart"), the Chinese
// label, the emoji text (with U+FE0F where the standard sequence has one) and
// the animation file ("assets/emoji/redHeart.json").
QString chatEmojiName(ChatEmoji emoji);
QString chatEmojiKey(ChatEmoji emoji);
QString chatEmojiLabel(ChatEmoji emoji);
QString chatEmojiGlyph(ChatEmoji emoji);
QString chatEmojiAsset(ChatEmoji emoji);

// The emoji whose key equals value; none for a value without the "e:" prefix
// or one that matches no key.
std::optional<ChatEmoji> parseChatEmoji(const QString &value);

struct ChatEmojiSection {
    QString title;
    QList<ChatEmoji> emoji;
};

// The four picker sections ("表情" 93, "手势" 20, "爱心" 5, "符号与物品" 21),
// built once; a member in none of them would join the last.
const QList<ChatEmojiSection> &chatEmojiSections();

// The one to three catalogue emoji a short text consists of (spaces and
// variation selectors aside, longest glyph first), or none.
std::optional<QList<ChatEmoji>> onlyEmoji(const QString &text);

enum class ChatSticker : quint8 {
    happy,
    love,
    cheer,
    ok,
    laugh,
    thanks,
    hello,
    hug,
    party,
    star,
    cool,
    salute,
    thinking,
    question,
    surprised,
    shy,
    smirk,
    speechless,
    awkward,
    sorry,
    sleepy,
    sad,
    cry,
    angry,
};

inline constexpr int kChatStickerCount = 24;

const QList<ChatSticker> &allChatStickers();

// The wire key, which is the member name, and the Chinese label.
QString chatStickerKey(ChatSticker sticker);
QString chatStickerLabel(ChatSticker sticker);
std::optional<ChatSticker> parseChatSticker(const QString &value);

// The ten stickers that are also reactions, in their order.
const QList<ChatSticker> &reactionStickers();
bool isReactionSticker(ChatSticker sticker);

// The emoji a reaction sticker stands for; smile for any other sticker.
ChatEmoji emojiForReaction(ChatSticker sticker);

// Anything that can be sent as a STICKER message.
using StickerRef = std::variant<ChatEmoji, ChatSticker>;
QString stickerRefKey(const StickerRef &ref);
QString stickerRefLabel(const StickerRef &ref);

// A reaction: its wire key (an emoji key such as "e:fire", or a reaction
// sticker's key such as "love") and the emoji shown for it. Equal by key: a
// sticker reaction and the emoji reaction it stands for are two reactions.
struct ChatReaction {
    QString key;
    ChatEmoji emoji = ChatEmoji::smile;

    // A catalogue emoji, else one of the ten reaction stickers; none otherwise.
    static std::optional<ChatReaction> parse(const QString &value);
    static ChatReaction of(ChatEmoji emoji);
    // The emoji of the ten reaction stickers, in their order.
    static const QList<ChatEmoji> &defaultQuick();

    friend bool operator==(const ChatReaction &a, const ChatReaction &b) { return a.key == b.key; }
};

inline size_t qHash(const ChatReaction &reaction, size_t seed = 0)
{
    return qHash(reaction.key, seed);
}

} // namespace orvane::chat

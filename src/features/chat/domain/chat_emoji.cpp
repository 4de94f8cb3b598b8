/*
 * Holds the chat emoji and stickers as two fixed tables and derives the rest from them: keys,
 * labels, glyphs, asset paths, sections and reactions. The enum value of an emoji or sticker is
 * its index into its table, so tables and enums must keep the same order. Text is turned back into
 * enum values by the parse functions, which match keys, and by onlyEmoji, which matches glyphs
 * through an index built from the table. The lists and that index are function-local statics,
 * built on the first call and then returned by reference.
 */
#include "features/chat/domain/chat_emoji.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace orvane::chat {

namespace {

// One row of the catalogue. The key is what parseChatEmoji accepts, the name is what the asset
// path is made of. Neither can be computed from the other: seeNoEvilMonkey has the key
// e:see_no_evil.
struct EmojiEntry {
    const char *name;
    const char *key;
    const char *glyph;
    const char *label;
};

// Catalogue order; the glyphs are the fully-qualified standard sequences.
constexpr std::array<EmojiEntry, kChatEmojiCount> kEmoji{{
    {"redHeart", "e:red_heart", "\u2764\uFE0F", "爱心"},
    {"thumbsUp", "e:thumbs_up", "\U0001F44D", "赞"},
    {"muscle", "e:muscle", "\U0001F4AA", "加油"},
    {"joy", "e:joy", "\U0001F602", "笑哭"},
    {"astonished", "e:astonished", "\U0001F632", "震惊"},
    {"cry", "e:cry", "\U0001F622", "难过"},
    {"thinkingFace", "e:thinking_face", "\U0001F914", "想想"},
    {"foldedHands", "e:folded_hands", "\U0001F64F", "拜托"},
    {"smirk", "e:smirk", "\U0001F60F", "坏笑"},
    {"expressionless", "e:expressionless", "\U0001F611", "无语"},
    {"grinning", "e:grinning", "\U0001F601", "嘿嘿"},
    {"smile", "e:smile", "\U0001F600", "开心"},
    {"rofl", "e:rofl", "\U0001F923", "笑翻"},
    {"heartEyes", "e:heart_eyes", "\U0001F60D", "花痴"},
    {"starStruck", "e:star_struck", "\U0001F929", "崇拜"},
    {"wink", "e:wink", "\U0001F609", "眨眼"},
    {"blush", "e:blush", "\U0001F60A", "害羞"},
    {"sunglassesFace", "e:sunglasses_face", "\U0001F60E", "酷"},
    {"pleading", "e:pleading", "\U0001F97A", "可怜"},
    {"loudlyCrying", "e:loudly_crying", "\U0001F62D", "大哭"},
    {"rage", "e:rage", "\U0001F621", "愤怒"},
    {"yawn", "e:yawn", "\U0001F971", "困"},
    {"grimacing", "e:grimacing", "\U0001F62C", "尴尬"},
    {"screaming", "e:screaming", "\U0001F631", "惊恐"},
    {"partyPopper", "e:party_popper", "\U0001F389", "庆祝"},
    {"confettiBall", "e:confetti_ball", "\U0001F38A", "彩球"},
    {"fire", "e:fire", "\U0001F525", "火"},
    {"sparkles", "e:sparkles", "\u2728", "闪亮"},
    {"clap", "e:clap", "\U0001F44F", "鼓掌"},
    {"wave", "e:wave", "\U0001F44B", "挥手"},
    {"salute", "e:salute", "\U0001FAE1", "敬礼"},
    {"hugFace", "e:hug_face", "\U0001F917", "抱抱"},
    {"eyes", "e:eyes", "\U0001F440", "盯"},
    {"rocket", "e:rocket", "\U0001F680", "冲"},
    {"birthdayCake", "e:birthday_cake", "\U0001F382", "蛋糕"},
    {"clinkingBeerMugs", "e:clinking_beer_mugs", "\U0001F37B", "干杯"},
    {"kiss", "e:kiss", "\U0001F48B", "亲亲"},
    {"slightlyHappy", "e:slightly_happy", "\U0001F642", "微笑"},
    {"upsideDownFace", "e:upside_down_face", "\U0001F643", "翻转"},
    {"neutralFace", "e:neutral_face", "\U0001F610", "平静"},
    {"pensive", "e:pensive", "\U0001F614", "失落"},
    {"relieved", "e:relieved", "\U0001F60C", "放松"},
    {"grinSweat", "e:grin_sweat", "\U0001F605", "苦笑"},
    {"sleep", "e:sleep", "\U0001F634", "睡觉"},
    {"sleepy", "e:sleepy", "\U0001F62A", "犯困"},
    {"drool", "e:drool", "\U0001F924", "馋"},
    {"sick", "e:sick", "\U0001F922", "恶心"},
    {"vomit", "e:vomit", "\U0001F92E", "呕吐"},
    {"sneeze", "e:sneeze", "\U0001F927", "感冒"},
    {"hotFace", "e:hot_face", "\U0001F975", "好热"},
    {"coldFace", "e:cold_face", "\U0001F976", "好冷"},
    {"woozy", "e:woozy", "\U0001F974", "晕乎"},
    {"mindBlown", "e:mind_blown", "\U0001F92F", "炸裂"},
    {"cowboy", "e:cowboy", "\U0001F920", "牛仔"},
    {"nerdFace", "e:nerd_face", "\U0001F913", "书呆"},
    {"monocle", "e:monocle", "\U0001F9D0", "审视"},
    {"partyingFace", "e:partying_face", "\U0001F973", "派对"},
    {"disguise", "e:disguise", "\U0001F978", "伪装"},
    {"impSmile", "e:imp_smile", "\U0001F608", "小恶魔"},
    {"frown", "e:frown", "\U0001F641", "皱眉"},
    {"worried", "e:worried", "\U0001F61F", "担心"},
    {"sad", "e:sad", "\U0001F61E", "失望"},
    {"holdingBackTears", "e:holding_back_tears", "\U0001F979", "忍泪"},
    {"angry", "e:angry", "\U0001F620", "生气"},
    {"cursing", "e:cursing", "\U0001F92C", "骂人"},
    {"zipperFace", "e:zipper_face", "\U0001F910", "闭嘴"},
    {"raisedEyebrow", "e:raised_eyebrow", "\U0001F928", "挑眉"},
    {"rollingEyes", "e:rolling_eyes", "\U0001F644", "白眼"},
    {"heartFace", "e:heart_face", "\U0001F970", "甜甜"},
    {"ok", "e:ok", "\U0001F44C", "好嘞"},
    {"thumbsDown", "e:thumbs_down", "\U0001F44E", "差评"},
    {"raisingHands", "e:raising_hands", "\U0001F64C", "万岁"},
    {"pointUp", "e:point_up", "\U0001F446", "指上面"},
    {"pointDown", "e:point_down", "\U0001F447", "指下面"},
    {"pointRight", "e:point_right", "\U0001F449", "指右"},
    {"crossedFingers", "e:crossed_fingers", "\U0001F91E", "幸运"},
    {"victory", "e:victory", "\u270C\uFE0F", "比耶"},
    {"loveYouGesture", "e:love_you_gesture", "\U0001F91F", "爱你"},
    {"callMeHand", "e:call_me_hand", "\U0001F919", "电话"},
    {"fist", "e:fist", "\U0001F44A", "碰拳"},
    {"handshake", "e:handshake", "\U0001F91D", "握手"},
    {"metal", "e:metal", "\U0001F918", "摇滚"},
    {"sparklingHeart", "e:sparkling_heart", "\U0001F496", "闪心"},
    {"brokenHeart", "e:broken_heart", "\U0001F494", "心碎"},
    {"twoHearts", "e:two_hearts", "\U0001F495", "双心"},
    {"beatingHeart", "e:beating_heart", "\U0001F493", "心动"},
    {"oneHundred", "e:one_hundred", "\U0001F4AF", "满分"},
    {"collision", "e:collision", "\U0001F4A5", "爆炸"},
    {"wrappedGift", "e:wrapped_gift", "\U0001F381", "礼物"},
    {"balloon", "e:balloon", "\U0001F388", "气球"},
    {"trophy", "e:trophy", "\U0001F3C6", "奖杯"},
    {"goldMedal", "e:gold_medal", "\U0001F947", "金牌"},
    {"soccerBall", "e:soccer_ball", "\u26BD", "足球"},
    {"directHit", "e:direct_hit", "\U0001F3AF", "命中"},
    {"lightBulb", "e:light_bulb", "\U0001F4A1", "灯泡"},
    {"crown", "e:crown", "\U0001F451", "皇冠"},
    {"fireworks", "e:fireworks", "\U0001F386", "烟花"},
    {"zanyFace", "e:zany_face", "\U0001F92A", "鬼脸"},
    {"winkyTongue", "e:winky_tongue", "\U0001F61C", "调皮"},
    {"squintingTongue", "e:squinting_tongue", "\U0001F61D", "吐舌"},
    {"stuckOutTongue", "e:stuck_out_tongue", "\U0001F61B", "略略略"},
    {"yum", "e:yum", "\U0001F60B", "好吃"},
    {"unamused", "e:unamused", "\U0001F612", "不屑"},
    {"triumph", "e:triumph", "\U0001F624", "哼"},
    {"weary", "e:weary", "\U0001F629", "好累"},
    {"tired", "e:tired", "\U0001F62B", "心累"},
    {"sweat", "e:sweat", "\U0001F613", "流汗"},
    {"anxiousWithSweat", "e:anxious_with_sweat", "\U0001F630", "冷汗"},
    {"scared", "e:scared", "\U0001F628", "害怕"},
    {"flushed", "e:flushed", "\U0001F633", "脸红"},
    {"smileWithBigEyes", "e:smile_with_big_eyes", "\U0001F603", "哈"},
    {"grin", "e:grin", "\U0001F604", "乐"},
    {"laughing", "e:laughing", "\U0001F606", "哈哈哈"},
    {"happyCry", "e:happy_cry", "\U0001F972", "含泪笑"},
    {"warmSmile", "e:warm_smile", "\u263A\uFE0F", "温柔"},
    {"halo", "e:halo", "\U0001F607", "天使"},
    {"melting", "e:melting", "\U0001FAE0", "融化"},
    {"peeking", "e:peeking", "\U0001FAE3", "偷看"},
    {"handOverMouth", "e:hand_over_mouth", "\U0001FAE2", "捂嘴"},
    {"smilingEyesWithHandOverMouth", "e:smiling_eyes_hand_over_mouth", "\U0001F92D", "偷笑"},
    {"shushingFace", "e:shushing_face", "\U0001F92B", "嘘"},
    {"exhale", "e:exhale", "\U0001F62E\u200D\U0001F4A8", "叹气"},
    {"dottedLineFace", "e:dotted_line_face", "\U0001FAE5", "隐身"},
    {"diagonalMouth", "e:diagonal_mouth", "\U0001FAE4", "撇嘴"},
    {"moneyFace", "e:money_face", "\U0001F911", "发财"},
    {"clown", "e:clown", "\U0001F921", "小丑"},
    {"skull", "e:skull", "\U0001F480", "我死了"},
    {"xEyes", "e:x_eyes", "\U0001F635", "晕倒"},
    {"dizzyFace", "e:dizzy_face", "\U0001F635\u200D\U0001F4AB", "头晕"},
    {"shakingFace", "e:shaking_face", "\U0001FAE8", "震惊发抖"},
    {"seeNoEvilMonkey", "e:see_no_evil", "\U0001F648", "没眼看"},
    {"hearNoEvilMonkey", "e:hear_no_evil", "\U0001F649", "不听"},
    {"speakNoEvilMonkey", "e:speak_no_evil", "\U0001F64A", "不说"},
    {"poop", "e:poop", "\U0001F4A9", "便便"},
    {"ghost", "e:ghost", "\U0001F47B", "幽灵"},
    {"heartHands", "e:heart_hands", "\U0001FAF6", "比心"},
    {"checkMark", "e:check_mark", "\u2705", "对"},
    {"crossMark", "e:cross_mark", "\u274C", "错"},
    {"question", "e:question", "\u2753", "问号"},
}};

// Sticker keys carry no "e:" prefix, which keeps them apart from emoji keys: "ok" is the sticker,
// "e:ok" the emoji.
struct StickerEntry {
    const char *key;
    const char *label;
};

// Rows follow the ChatSticker order, since entry() indexes by enum value. A row too many does not
// compile, but a missing one leaves a last entry with null pointers, so the count and the rows
// have to change together.
constexpr std::array<StickerEntry, kChatStickerCount> kStickers{{
    {"happy", "开心"},  {"love", "比心"},    {"cheer", "加油"},      {"ok", "收到"},       {"laugh", "哈哈"},
    {"thanks", "谢谢"}, {"hello", "你好"},   {"hug", "抱抱"},        {"party", "庆祝"},    {"star", "崇拜"},
    {"cool", "得意"},   {"salute", "遵命"},  {"thinking", "想想"},   {"question", "疑问"}, {"surprised", "惊讶"},
    {"shy", "害羞"},    {"smirk", "斜眼笑"}, {"speechless", "无语"}, {"awkward", "尴尬"},  {"sorry", "抱歉"},
    {"sleepy", "困了"}, {"sad", "难过"},     {"cry", "大哭"},        {"angry", "生气"},
}};

// The cast is the whole lookup, so the argument must be an enumerator below kChatEmojiCount. A row
// inserted in the middle of kEmoji without the same move in the enum shifts the name, key and
// glyph of the emoji after it.
const EmojiEntry &entry(ChatEmoji emoji)
{
    return kEmoji[static_cast<std::size_t>(emoji)];
}

const StickerEntry &entry(ChatSticker sticker)
{
    return kStickers[static_cast<std::size_t>(sticker)];
}

// Dropping both selectors makes a heart sent as U+2764 U+FE0F equal to a bare U+2764. onlyEmoji
// drops the same two from its input; if the two places disagreed, such glyphs would stop matching.
QString withoutVariationSelectors(QString text)
{
    text.remove(QChar(0xFE0F));
    text.remove(QChar(0xFE0E));
    return text;
}

} // namespace

const QList<ChatEmoji> &allChatEmoji()
{
    // Casting 0 to kChatEmojiCount - 1 relies on enumerators without gaps. glyphGroups() walks
    // this list, so its order also settles ties there.
    static const QList<ChatEmoji> all = [] {
        QList<ChatEmoji> list;
        list.reserve(kChatEmojiCount);
        for (int i = 0; i < kChatEmojiCount; ++i)
            list.append(static_cast<ChatEmoji>(i));
        return list;
    }();
    return all;
}

QString chatEmojiName(ChatEmoji emoji)
{
    return QString::fromLatin1(entry(emoji).name);
}

QString chatEmojiKey(ChatEmoji emoji)
{
    return QString::fromLatin1(entry(emoji).key);
}

// Labels are Chinese text, so they are read as UTF-8; fromLatin1, used for the ASCII names and
// keys, would break each character into several.
QString chatEmojiLabel(ChatEmoji emoji)
{
    return QString::fromUtf8(entry(emoji).label);
}

QString chatEmojiGlyph(ChatEmoji emoji)
{
    return QString::fromUtf8(entry(emoji).glyph);
}

// The file name comes from the name, not the key: redHeart gives assets/emoji/redHeart.json.
// Renaming an entry therefore means renaming its asset.
QString chatEmojiAsset(ChatEmoji emoji)
{
    return QStringLiteral("assets/emoji/") + chatEmojiName(emoji) + QStringLiteral(".json");
}

// An exact, case-sensitive match by a linear scan of the table. The prefix test turns sticker keys
// away without a scan, so ChatReaction::parse can try this function first at little cost.
std::optional<ChatEmoji> parseChatEmoji(const QString &value)
{
    if (!value.startsWith(QLatin1String("e:")))
        return std::nullopt;
    for (int i = 0; i < kChatEmojiCount; ++i) {
        if (value == QLatin1String(kEmoji[static_cast<std::size_t>(i)].key))
            return static_cast<ChatEmoji>(i);
    }
    return std::nullopt;
}

const QList<ChatEmojiSection> &chatEmojiSections()
{
    static const QList<ChatEmojiSection> sections = [] {
        using E = ChatEmoji;
        QList<ChatEmojiSection> list{
            {QStringLiteral("表情"),
             {E::smile,
              E::grinning,
              E::smileWithBigEyes,
              E::grin,
              E::laughing,
              E::joy,
              E::rofl,
              E::grinSweat,
              E::happyCry,
              E::slightlyHappy,
              E::upsideDownFace,
              E::wink,
              E::blush,
              E::warmSmile,
              E::halo,
              E::heartFace,
              E::heartEyes,
              E::starStruck,
              E::kiss,
              E::yum,
              E::stuckOutTongue,
              E::winkyTongue,
              E::zanyFace,
              E::squintingTongue,
              E::moneyFace,
              E::hugFace,
              E::smilingEyesWithHandOverMouth,
              E::handOverMouth,
              E::peeking,
              E::shushingFace,
              E::thinkingFace,
              E::zipperFace,
              E::raisedEyebrow,
              E::neutralFace,
              E::expressionless,
              E::dottedLineFace,
              E::smirk,
              E::unamused,
              E::rollingEyes,
              E::grimacing,
              E::exhale,
              E::relieved,
              E::pensive,
              E::sleepy,
              E::drool,
              E::sleep,
              E::sick,
              E::vomit,
              E::sneeze,
              E::hotFace,
              E::coldFace,
              E::woozy,
              E::xEyes,
              E::dizzyFace,
              E::mindBlown,
              E::cowboy,
              E::partyingFace,
              E::disguise,
              E::sunglassesFace,
              E::nerdFace,
              E::monocle,
              E::diagonalMouth,
              E::worried,
              E::frown,
              E::astonished,
              E::flushed,
              E::pleading,
              E::holdingBackTears,
              E::scared,
              E::anxiousWithSweat,
              E::sweat,
              E::cry,
              E::loudlyCrying,
              E::screaming,
              E::sad,
              E::weary,
              E::tired,
              E::yawn,
              E::triumph,
              E::rage,
              E::angry,
              E::cursing,
              E::impSmile,
              E::skull,
              E::clown,
              E::ghost,
              E::poop,
              E::melting,
              E::shakingFace,
              E::seeNoEvilMonkey,
              E::hearNoEvilMonkey,
              E::speakNoEvilMonkey,
              E::eyes}},
            {QStringLiteral("手势"), {E::thumbsUp,   E::thumbsDown,  E::ok,        E::clap,           E::raisingHands,
                                      E::heartHands, E::foldedHands, E::handshake, E::muscle,         E::wave,
                                      E::salute,     E::fist,        E::victory,   E::crossedFingers, E::loveYouGesture,
                                      E::metal,      E::callMeHand,  E::pointUp,   E::pointDown,      E::pointRight}},
            {QStringLiteral("爱心"), {E::redHeart, E::sparklingHeart, E::beatingHeart, E::twoHearts, E::brokenHeart}},
            {QStringLiteral("符号与物品"),
             {E::checkMark,    E::crossMark,        E::question,     E::oneHundred, E::fire,    E::sparkles,
              E::collision,    E::partyPopper,      E::confettiBall, E::fireworks,  E::balloon, E::wrappedGift,
              E::birthdayCake, E::clinkingBeerMugs, E::trophy,       E::goldMedal,  E::crown,   E::directHit,
              E::lightBulb,    E::rocket,           E::soccerBall}},
        };
        // One flag per emoji, indexed by enum value. It records presence only, so an emoji listed
        // in two sections would stay in both.
        QList<bool> placed(kChatEmojiCount, false);
        for (const ChatEmojiSection &s : list) {
            for (ChatEmoji e : s.emoji)
                placed[static_cast<int>(e)] = true;
        }
        // Whatever was not placed goes to the end of the last section, in catalogue order, so a
        // new emoji can be picked from a section before anyone gives it a place above. A section
        // added after the present last one would become the catch-all instead.
        for (int i = 0; i < kChatEmojiCount; ++i) {
            if (!placed[i])
                list.last().emoji.append(static_cast<ChatEmoji>(i));
        }
        return list;
    }();
    return sections;
}

namespace {

// The glyphs without their variation selectors, grouped by their first code
// point (sorted, for a binary search); within a group the longest glyph comes
// first, so that a glyph that begins another (the dizzy face's first code
// point) never wins over it, and among equal lengths catalogue order holds.
struct GlyphEntry {
    // The glyph's UTF-16 code units, the same form onlyEmoji walks. The dizzy face has five: two
    // for each of its code points above U+FFFF and one for the joiner U+200D.
    std::u16string units;
    ChatEmoji emoji;
};
struct GlyphGroup {
    char32_t first;
    std::vector<GlyphEntry> entries;
};

// Reads the code point at an index, which must be below size, and reports through length how many
// units it took. U+1F44D is stored as 0xD83D 0xDC4D and gives length 2; U+2705 gives 1. A
// surrogate without its partner comes back as itself with length 1, and so finds no glyph group.
char32_t codePointAt(const char16_t *units, qsizetype size, qsizetype at, qsizetype *length)
{
    const char16_t u = units[at];
    if (QChar::isHighSurrogate(u) && at + 1 < size && QChar::isLowSurrogate(units[at + 1])) {
        *length = 2;
        return QChar::surrogateToUcs4(u, units[at + 1]);
    }
    *length = 1;
    return u;
}

const std::vector<GlyphGroup> &glyphGroups()
{
    static const std::vector<GlyphGroup> groups = [] {
        std::vector<GlyphGroup> out;
        for (ChatEmoji e : allChatEmoji()) {
            const QString glyph = withoutVariationSelectors(chatEmojiGlyph(e));
            std::u16string units(reinterpret_cast<const char16_t *>(glyph.utf16()), std::size_t(glyph.size()));
            qsizetype length = 0;
            const char32_t first = codePointAt(units.data(), qsizetype(units.size()), 0, &length);
            // The groups are not sorted yet, so this is a linear search. The iterator has to be
            // taken anew from insert, because growing the vector can invalidate the old one.
            auto it = std::find_if(out.begin(), out.end(), [&](const GlyphGroup &g) { return g.first == first; });
            if (it == out.end())
                it = out.insert(out.end(), GlyphGroup{first, {}});
            it->entries.push_back(GlyphEntry{std::move(units), e});
        }
        // The group of U+1F635 holds xEyes with two units and dizzyFace with five. The catalogue
        // has xEyes first; sorting by length moves dizzyFace ahead, so the full sequence is tried
        // before its beginning. Only a stable sort keeps catalogue order among equals.
        for (GlyphGroup &g : out)
            std::stable_sort(g.entries.begin(), g.entries.end(),
                             [](const GlyphEntry &a, const GlyphEntry &b) { return a.units.size() > b.units.size(); });
        // The lower_bound in onlyEmoji needs this order. No two groups share a first code point,
        // so stability does not matter here.
        std::sort(out.begin(), out.end(), [](const GlyphGroup &a, const GlyphGroup &b) { return a.first < b.first; });
        return out;
    }();
    return groups;
}

} // namespace

// Answers the one to three emoji that make up the whole text, or none if it is empty, too long, or
// holds a fourth emoji or anything else. It walks from left to right and takes the longest glyph
// that fits at each position. A thumbs-up with a skin tone gives none, since the tone's code point
// begins no glyph in the table.
std::optional<QList<ChatEmoji>> onlyEmoji(const QString &text)
{
    constexpr qsizetype kLimit = 25;
    const QStringView trimmed = QStringView(text).trimmed();
    // The length counts UTF-16 units after trimming, with selectors and inner spaces included: 24
    // pass, 25 do not. This also bounds the copy below, which puts at most 24 units into an array
    // of 25.
    if (trimmed.isEmpty() || trimmed.size() >= kLimit)
        return std::nullopt;
    // The text without variation selectors and spaces.
    char16_t units[kLimit];
    qsizetype size = 0;
    // Only the plain space is dropped inside the text. A line break between two emoji stays in
    // units, finds no group and makes the whole answer none.
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        if (u != 0xFE0F && u != 0xFE0E && u != u' ')
            units[size++] = u;
    }

    const std::vector<GlyphGroup> &groups = glyphGroups();
    std::array<ChatEmoji, 3> found{};
    qsizetype count = 0;
    qsizetype at = 0;
    while (at < size) {
        qsizetype length = 0;
        const char32_t first = codePointAt(units, size, at, &length);
        // lower_bound gives the first group not below the code point, which may be another group
        // or the end, hence the check after it. An ordinary letter ends the walk here.
        const auto group = std::lower_bound(groups.begin(), groups.end(), first,
                                            [](const GlyphGroup &g, char32_t point) { return g.first < point; });
        if (group == groups.end() || group->first != first)
            return std::nullopt;
        const GlyphEntry *match = nullptr;
        for (const GlyphEntry &entry : group->entries) {
            const auto n = qsizetype(entry.units.size());
            // The length test has to come first, so that the comparison stays within the units
            // filled in.
            if (n <= size - at && std::equal(entry.units.begin(), entry.units.end(), units + at)) {
                match = &entry;
                break;
            }
        }
        // A known first code point is not enough: U+1F62E opens the group of exhale, whose glyph
        // also needs the joiner and U+1F4A8, so alone it has no match. The count test must stay
        // before the write below, since found has room for three.
        if (!match || count == 3)
            return std::nullopt;
        found[std::size_t(count++)] = match->emoji;
        // Advancing by the matched glyph's units, not by length, passes a joined sequence as one:
        // dizzyFace moves on by 5, though its first code point has length 2.
        at += qsizetype(match->units.size());
    }
    // Reached with nothing found when the text held only variation selectors, which trimming
    // leaves and the copy drops.
    if (count == 0)
        return std::nullopt;
    return QList<ChatEmoji>(found.begin(), found.begin() + count);
}

const QList<ChatSticker> &allChatStickers()
{
    static const QList<ChatSticker> all = [] {
        QList<ChatSticker> list;
        for (int i = 0; i < kChatStickerCount; ++i)
            list.append(static_cast<ChatSticker>(i));
        return list;
    }();
    return all;
}

QString chatStickerKey(ChatSticker sticker)
{
    return QString::fromLatin1(entry(sticker).key);
}

QString chatStickerLabel(ChatSticker sticker)
{
    return QString::fromUtf8(entry(sticker).label);
}

// Accepts the key of any sticker, also of those that cannot be reactions; ChatReaction::parse
// narrows the answer with isReactionSticker.
std::optional<ChatSticker> parseChatSticker(const QString &value)
{
    for (int i = 0; i < kChatStickerCount; ++i) {
        if (value == QLatin1String(kStickers[static_cast<std::size_t>(i)].key))
            return static_cast<ChatSticker>(i);
    }
    return std::nullopt;
}

namespace {

using S = ChatSticker;
using E = ChatEmoji;

// The reaction stickers in their order, each with the emoji it stands for.
constexpr std::array<std::pair<ChatSticker, ChatEmoji>, 10> kReactionStickers{{
    {S::love, E::redHeart},
    {S::ok, E::thumbsUp},
    {S::cheer, E::muscle},
    {S::laugh, E::joy},
    {S::surprised, E::astonished},
    {S::sad, E::cry},
    {S::question, E::thinkingFace},
    {S::thanks, E::foldedHands},
    {S::smirk, E::smirk},
    {S::speechless, E::expressionless},
}};

} // namespace

// Shares its order with ChatReaction::defaultQuick(), as both read the one table: the same
// position in the two lists is the same pair.
const QList<ChatSticker> &reactionStickers()
{
    static const QList<ChatSticker> list = [] {
        QList<ChatSticker> l;
        for (const auto &[sticker, emoji] : kReactionStickers)
            l.append(sticker);
        return l;
    }();
    return list;
}

bool isReactionSticker(ChatSticker sticker)
{
    return std::any_of(kReactionStickers.begin(), kReactionStickers.end(),
                       [&](const auto &p) { return p.first == sticker; });
}

// S::love gives redHeart; a sticker outside the table, such as happy, gives smile. A caller that
// must tell these cases apart asks isReactionSticker first, as ChatReaction::parse does.
ChatEmoji emojiForReaction(ChatSticker sticker)
{
    for (const auto &[s, emoji] : kReactionStickers) {
        if (s == sticker)
            return emoji;
    }
    return ChatEmoji::smile;
}

QString stickerRefKey(const StickerRef &ref)
{
    return std::visit(
        [](auto value) {
            // The parameter is taken by value so that decltype(value) is the bare enum type; with
            // a const reference the comparison would be false for an emoji too.
            if constexpr (std::is_same_v<decltype(value), ChatEmoji>)
                return chatEmojiKey(value);
            else
                return chatStickerKey(value);
        },
        ref);
}

// A label does not identify the ref: the muscle emoji and the cheer sticker both give 加油.
// stickerRefKey tells them apart, as "e:muscle" and "cheer".
QString stickerRefLabel(const StickerRef &ref)
{
    return std::visit(
        [](auto value) {
            if constexpr (std::is_same_v<decltype(value), ChatEmoji>)
                return chatEmojiLabel(value);
            else
                return chatStickerLabel(value);
        },
        ref);
}

// Takes an emoji key or the bare key of a reaction sticker, and keeps the key in the form it came
// in: "e:red_heart" and "love" both carry redHeart but remain different keys. "happy" is a valid
// sticker key, yet gives none.
std::optional<ChatReaction> ChatReaction::parse(const QString &value)
{
    if (const auto emoji = parseChatEmoji(value))
        return of(*emoji);
    if (const auto sticker = parseChatSticker(value); sticker && isReactionSticker(*sticker))
        return ChatReaction{chatStickerKey(*sticker), emojiForReaction(*sticker)};
    return std::nullopt;
}

ChatReaction ChatReaction::of(ChatEmoji emoji)
{
    return ChatReaction{chatEmojiKey(emoji), emoji};
}

// The emoji half of kReactionStickers, ten entries from redHeart to expressionless. Passed to
// of(), they yield "e:" keys, not the keys of the stickers they are paired with.
const QList<ChatEmoji> &ChatReaction::defaultQuick()
{
    static const QList<ChatEmoji> list = [] {
        QList<ChatEmoji> l;
        for (const auto &[sticker, emoji] : kReactionStickers)
            l.append(emoji);
        return l;
    }();
    return list;
}

} // namespace orvane::chat

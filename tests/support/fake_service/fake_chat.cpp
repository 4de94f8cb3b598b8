/*
 * Simulates the chat side of the service: hall and direct conversations, their messages, read
 * marks, pins and mutes, and the realtime frames that report changes. Halls are created when first
 * asked for and take their members from the space store, whereas direct conversations hold their
 * two user ids themselves. A new message passes through append, which numbers it, stores it and
 * may hand it to publishMessage; that builds the wire form and sends it to the members who can see
 * it. Names, previews and permissions are worked out at each call, so they follow changes in
 * accounts and spaces. Further down are hooks that make sends and uploads fail or lag, and a
 * timer-driven poster that fills a hall.
 */
#include "support/fake_service/fake_chat.h"

#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_realtime.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QRandomGenerator>
#include <algorithm>

namespace orvane::test {

namespace {

using fake_helpers::now;
using fake_helpers::registryOf;
using fake_helpers::textOf;
using fake_helpers::textOrNull;
using fake_helpers::u8;

// Both texts point to literals. Labels hold UTF-8 and need QString::fromUtf8, while keys are plain
// ASCII and can be compared through QLatin1String.
struct Labelled {
    const char *key;
    const char *label;
};

// The catalogue emoji (wire key and label), in catalogue order.
constexpr Labelled kEmoji[] = {
    {"e:red_heart", "爱心"},
    {"e:thumbs_up", "赞"},
    {"e:muscle", "加油"},
    {"e:joy", "笑哭"},
    {"e:astonished", "震惊"},
    {"e:cry", "难过"},
    {"e:thinking_face", "想想"},
    {"e:folded_hands", "拜托"},
    {"e:smirk", "坏笑"},
    {"e:expressionless", "无语"},
    {"e:grinning", "嘿嘿"},
    {"e:smile", "开心"},
    {"e:rofl", "笑翻"},
    {"e:heart_eyes", "花痴"},
    {"e:star_struck", "崇拜"},
    {"e:wink", "眨眼"},
    {"e:blush", "害羞"},
    {"e:sunglasses_face", "酷"},
    {"e:pleading", "可怜"},
    {"e:loudly_crying", "大哭"},
    {"e:rage", "愤怒"},
    {"e:yawn", "困"},
    {"e:grimacing", "尴尬"},
    {"e:screaming", "惊恐"},
    {"e:party_popper", "庆祝"},
    {"e:confetti_ball", "彩球"},
    {"e:fire", "火"},
    {"e:sparkles", "闪亮"},
    {"e:clap", "鼓掌"},
    {"e:wave", "挥手"},
    {"e:salute", "敬礼"},
    {"e:hug_face", "抱抱"},
    {"e:eyes", "盯"},
    {"e:rocket", "冲"},
    {"e:birthday_cake", "蛋糕"},
    {"e:clinking_beer_mugs", "干杯"},
    {"e:kiss", "亲亲"},
    {"e:slightly_happy", "微笑"},
    {"e:upside_down_face", "翻转"},
    {"e:neutral_face", "平静"},
    {"e:pensive", "失落"},
    {"e:relieved", "放松"},
    {"e:grin_sweat", "苦笑"},
    {"e:sleep", "睡觉"},
    {"e:sleepy", "犯困"},
    {"e:drool", "馋"},
    {"e:sick", "恶心"},
    {"e:vomit", "呕吐"},
    {"e:sneeze", "感冒"},
    {"e:hot_face", "好热"},
    {"e:cold_face", "好冷"},
    {"e:woozy", "晕乎"},
    {"e:mind_blown", "炸裂"},
    {"e:cowboy", "牛仔"},
    {"e:nerd_face", "书呆"},
    {"e:monocle", "审视"},
    {"e:partying_face", "派对"},
    {"e:disguise", "伪装"},
    {"e:imp_smile", "小恶魔"},
    {"e:frown", "皱眉"},
    {"e:worried", "担心"},
    {"e:sad", "失望"},
    {"e:holding_back_tears", "忍泪"},
    {"e:angry", "生气"},
    {"e:cursing", "骂人"},
    {"e:zipper_face", "闭嘴"},
    {"e:raised_eyebrow", "挑眉"},
    {"e:rolling_eyes", "白眼"},
    {"e:heart_face", "甜甜"},
    {"e:ok", "好嘞"},
    {"e:thumbs_down", "差评"},
    {"e:raising_hands", "万岁"},
    {"e:point_up", "指上面"},
    {"e:point_down", "指下面"},
    {"e:point_right", "指右"},
    {"e:crossed_fingers", "幸运"},
    {"e:victory", "比耶"},
    {"e:love_you_gesture", "爱你"},
    {"e:call_me_hand", "电话"},
    {"e:fist", "碰拳"},
    {"e:handshake", "握手"},
    {"e:metal", "摇滚"},
    {"e:sparkling_heart", "闪心"},
    {"e:broken_heart", "心碎"},
    {"e:two_hearts", "双心"},
    {"e:beating_heart", "心动"},
    {"e:one_hundred", "满分"},
    {"e:collision", "爆炸"},
    {"e:wrapped_gift", "礼物"},
    {"e:balloon", "气球"},
    {"e:trophy", "奖杯"},
    {"e:gold_medal", "金牌"},
    {"e:soccer_ball", "足球"},
    {"e:direct_hit", "命中"},
    {"e:light_bulb", "灯泡"},
    {"e:crown", "皇冠"},
    {"e:fireworks", "烟花"},
    {"e:zany_face", "鬼脸"},
    {"e:winky_tongue", "调皮"},
    {"e:squinting_tongue", "吐舌"},
    {"e:stuck_out_tongue", "略略略"},
    {"e:yum", "好吃"},
    {"e:unamused", "不屑"},
    {"e:triumph", "哼"},
    {"e:weary", "好累"},
    {"e:tired", "心累"},
    {"e:sweat", "流汗"},
    {"e:anxious_with_sweat", "冷汗"},
    {"e:scared", "害怕"},
    {"e:flushed", "脸红"},
    {"e:smile_with_big_eyes", "哈"},
    {"e:grin", "乐"},
    {"e:laughing", "哈哈哈"},
    {"e:happy_cry", "含泪笑"},
    {"e:warm_smile", "温柔"},
    {"e:halo", "天使"},
    {"e:melting", "融化"},
    {"e:peeking", "偷看"},
    {"e:hand_over_mouth", "捂嘴"},
    {"e:smiling_eyes_hand_over_mouth", "偷笑"},
    {"e:shushing_face", "嘘"},
    {"e:exhale", "叹气"},
    {"e:dotted_line_face", "隐身"},
    {"e:diagonal_mouth", "撇嘴"},
    {"e:money_face", "发财"},
    {"e:clown", "小丑"},
    {"e:skull", "我死了"},
    {"e:x_eyes", "晕倒"},
    {"e:dizzy_face", "头晕"},
    {"e:shaking_face", "震惊发抖"},
    {"e:see_no_evil", "没眼看"},
    {"e:hear_no_evil", "不听"},
    {"e:speak_no_evil", "不说"},
    {"e:poop", "便便"},
    {"e:ghost", "幽灵"},
    {"e:heart_hands", "比心"},
    {"e:check_mark", "对"},
    {"e:cross_mark", "错"},
    {"e:question", "问号"},
};

// These keys have no "e:" prefix, which keeps them apart from emoji of the same name: "smirk" is a
// sticker and "e:smirk" an emoji, with different labels.
constexpr Labelled kStickers[] = {
    {"happy", "开心"},  {"love", "比心"},    {"cheer", "加油"},      {"ok", "收到"},       {"laugh", "哈哈"},
    {"thanks", "谢谢"}, {"hello", "你好"},   {"hug", "抱抱"},        {"party", "庆祝"},    {"star", "崇拜"},
    {"cool", "得意"},   {"salute", "遵命"},  {"thinking", "想想"},   {"question", "疑问"}, {"surprised", "惊讶"},
    {"shy", "害羞"},    {"smirk", "斜眼笑"}, {"speechless", "无语"}, {"awkward", "尴尬"},  {"sorry", "抱歉"},
    {"sleepy", "困了"}, {"sad", "难过"},     {"cry", "大哭"},        {"angry", "生气"},
};

// The stickers that also serve as reactions.
constexpr const char *kReactionStickers[] = {"love", "ok",       "cheer",  "laugh", "surprised",
                                             "sad",  "question", "thanks", "smirk", "speechless"};

} // namespace

// Accepts every catalogue emoji but just the stickers in kReactionStickers: "e:wave" and "love"
// pass, "hello" does not, although it is a valid sticker. The comparison is exact, including case.
bool isReactionKey(const QString &key)
{
    for (const Labelled &e : kEmoji) {
        if (key == QLatin1String(e.key))
            return true;
    }
    for (const char *s : kReactionStickers) {
        if (key == QLatin1String(s))
            return true;
    }
    return false;
}

// Also the test for whether a key can be sent as a sticker: it covers emoji and all stickers, and
// nullopt means the key is in neither list.
std::optional<QString> stickerLabel(const QString &key)
{
    for (const Labelled &e : kEmoji) {
        if (key == QLatin1String(e.key))
            return QString::fromUtf8(e.label);
    }
    for (const Labelled &e : kStickers) {
        if (key == QLatin1String(e.key))
            return QString::fromUtf8(e.label);
    }
    return std::nullopt;
}

namespace {

// One line of at most 120 characters.
QString oneLine(const QString &text)
{
    // simplified() trims the ends and turns each run of white space, line breaks included, into
    // one space, so the length is measured after that.
    QString line = text.simplified();
    // A text of 121 units becomes 119 plus the ellipsis, 120 in all; one of exactly 120 stays
    // whole. The count is in UTF-16 units.
    if (line.size() > 120)
        line = line.left(119) + QChar(0x2026);
    return line;
}

} // namespace

// Null for an unknown id. The pointer leads into the message list and holds until a message is
// appended.
FakeChatMessage *FakeConversation::message(const QString &messageId)
{
    for (FakeChatMessage &m : messages) {
        if (m.id == messageId)
            return &m;
    }
    return nullptr;
}

// Two ways to lose sight of a message: clearing the conversation hides everything up to a seq, and
// hiddenFor hides single ones. With clearedSeq 5, message 5 is hidden and message 6 is visible.
bool FakeConversation::visibleTo(const FakeChatMessage &message, const QString &userId) const
{
    return message.seq > clearedSeq.value(userId, 0) && !message.hiddenFor.contains(userId);
}

FakeChat::FakeChat(FakeService &service) : m_service(service) {}

// The upload watch captures `this` but is bound to the service, so it would outlive this object if
// it were not cut here.
FakeChat::~FakeChat()
{
    QObject::disconnect(m_uploadWatch);
}

// One FakeChat per service, made on first use. The map is keyed by address, so the entry has to go
// when the service does; `key` is not dereferenced.
FakeChat &fakeChat(FakeService &service)
{
    auto &map = registryOf<FakeChat>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeChat>(service));
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeChat>().remove(key); });
    }
    return *it.value();
}

// ---- conversations ----

FakeConversation &FakeChat::hallOf(const QString &orvaneId)
{
    // At most one hall per space: an existing one is returned, otherwise one is made with the id
    // "hall_" plus the space id. The space is not required to exist here, so callers with an
    // unchecked id should go through conversation().
    for (const auto &c : m_conversations) {
        if (c->isHall() && c->orvaneId == orvaneId)
            return *c;
    }
    auto c = std::make_unique<FakeConversation>();
    c->id = QStringLiteral("hall_") + orvaneId;
    c->kind = QStringLiteral("ORVANE");
    c->orvaneId = orvaneId;
    c->createdAt = now();
    // A hall is as old as its space, not as the first request for it; the current time is a
    // fallback for a space the store does not know.
    if (const FakeSpace *space = m_service.store().space(orvaneId))
        c->createdAt = space->createdAt;
    m_conversations.push_back(std::move(c));
    return *m_conversations.back();
}

// The order of the two users does not matter, so both sides reach the same conversation. They must
// be different: one id given twice would match the first direct conversation that user is in.
FakeConversation &FakeChat::directBetween(const QString &userA, const QString &userB)
{
    for (const auto &c : m_conversations) {
        if (!c->isHall() && c->userIds.contains(userA) && c->userIds.contains(userB))
            return *c;
    }
    auto c = std::make_unique<FakeConversation>();
    c->id = QStringLiteral("dm_%1").arg(m_nextDirect++);
    c->kind = QStringLiteral("DIRECT");
    c->userIds = {userA, userB};
    c->createdAt = now();
    m_conversations.push_back(std::move(c));
    return *m_conversations.back();
}

// Conversations are held by pointer, so the result stays valid while others are added.
FakeConversation *FakeChat::conversation(const QString &id)
{
    for (const auto &c : m_conversations) {
        if (c->id == id)
            return c.get();
    }
    // A hall that nobody asked for yet.
    if (id.startsWith(QLatin1String("hall_"))) {
        // Cuts off the five characters of "hall_". The store is asked next, so that a made-up id
        // gives null and not a new hall.
        const QString orvaneId = id.mid(5);
        if (m_service.store().space(orvaneId))
            return &hallOf(orvaneId);
    }
    return nullptr;
}

// Lists conversations in the order they were created, not by latest activity.
QList<FakeConversation *> FakeChat::conversationsOf(const QString &userId)
{
    // Halls are made on demand, so those of the user's spaces are brought into being first;
    // otherwise an unvisited hall would be missing from the list. It is a separate pass because
    // hallOf may add to m_conversations, which the loop below walks through.
    for (FakeSpace *space : m_service.store().spacesOf(userId))
        hallOf(space->id);
    QList<FakeConversation *> out;
    for (const auto &c : m_conversations) {
        if (isMember(*c, userId))
            out.append(c.get());
    }
    return out;
}

// A hall's members are read from the store each time, so joining or leaving a space takes effect
// at once. If the space is gone, the hall has no members.
QStringList FakeChat::membersOf(const FakeConversation &conversation)
{
    if (!conversation.isHall())
        return conversation.userIds;
    QStringList out;
    if (FakeSpace *space = m_service.store().space(*conversation.orvaneId)) {
        for (const FakeMember &m : space->members)
            out.append(m.userId);
    }
    return out;
}

// An empty user id is never a member, whatever the lists hold.
bool FakeChat::isMember(const FakeConversation &conversation, const QString &userId)
{
    return !userId.isEmpty() && membersOf(conversation).contains(userId);
}

// Empty for direct conversations, for non-members and for a space that is gone, so callers can
// compare the role without further checks.
QString FakeChat::roleIn(const FakeConversation &conversation, const QString &userId)
{
    if (!conversation.isHall())
        return QString();
    FakeSpace *space = m_service.store().space(*conversation.orvaneId);
    const FakeMember *member = space ? space->member(userId) : nullptr;
    return member ? member->role : QString();
}

// Direct conversations have no roles, so this is false there for both users.
bool FakeChat::canPin(const FakeConversation &conversation, const QString &userId)
{
    const QString role = roleIn(conversation, userId);
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN");
}

// In a hall a running mute blocks sending; in a direct conversation the friendship does.
// Membership comes first, so the peer lookup below can rely on the user being one of the two.
bool FakeChat::canSend(const FakeConversation &conversation, const QString &userId)
{
    if (!isMember(conversation, userId))
        return false;
    if (conversation.isHall())
        return !activeMute(*conversation.orvaneId, userId);
    // Picks the other of the two ids: position 0 leads to 1, and position 1 leads to 0.
    const QString peer = conversation.userIds.value(conversation.userIds.indexOf(userId) == 0 ? 1 : 0);
    // Without an areFriends hook everybody counts as a friend.
    return !areFriends || areFriends(userId, peer);
}

// Gives the plain space id for a hall and, for example, "conversation:dm_1" for a direct
// conversation. The prefix keeps the two kinds of id apart.
QString FakeChat::scopeOf(const FakeConversation &conversation) const
{
    return conversation.isHall() ? *conversation.orvaneId : QStringLiteral("conversation:") + conversation.id;
}

// The number runs on across all conversations, so an id is unique within the service and not just
// in its conversation.
QString FakeChat::newMessageId()
{
    return m_messageIdPrefix + QString::number(m_nextMessage++);
}

// ---- messages ----

FakeChatMessage &FakeChat::append(FakeConversation &conversation, const std::optional<QString> &senderId,
                                  FakeChatDraft draft, bool publish)
{
    FakeChatMessage m;
    m.id = newMessageId();
    m.conversationId = conversation.id;
    // Seqs start after lastSeq and grow by one per message within a conversation. unreadCount
    // relies on the list being in rising seq order, so add messages through here.
    m.seq = ++conversation.lastSeq;
    m.kind = draft.kind;
    m.senderId = senderId;
    m.body = std::move(draft.body);
    m.attachmentId = draft.attachmentId;
    m.mentions = draft.mentions;
    m.mentionAll = draft.mentionAll;
    m.replyToId = draft.replyToId;
    // A draft can carry its own time, which lets a test build older history. The place in the list
    // still follows the seq and not the time.
    m.createdAt = draft.createdAt.value_or(now());
    conversation.messages.append(m);
    // The writer has read everything up to their own message.
    if (senderId && conversation.lastReadSeq.value(*senderId, 0) < m.seq)
        conversation.lastReadSeq.insert(*senderId, m.seq);
    // Taken from the list and not from the local `m`, so that the caller can go on editing the
    // stored message. The reference holds until the next append to this conversation.
    FakeChatMessage &stored = conversation.messages.last();
    if (publish)
        publishMessage(conversation, stored, false);
    return stored;
}

FakeChatMessage &FakeChat::postAs(const QString &conversationId, const QString &userId, const QString &text,
                                  const QStringList &mentions)
{
    // The conversation must exist. The assertion stops a debug build; a release build has no such
    // check.
    FakeConversation *c = conversation(conversationId);
    Q_ASSERT(c);
    FakeChatDraft draft;
    draft.body["text"] = u8(text);
    draft.mentions = mentions;
    return append(*c, userId, std::move(draft));
}

// Empties the message but leaves it in its place: id, seq, kind, sender and reply link remain, so
// the numbering has no gap and previewOf can still name the author.
void FakeChat::recall(FakeConversation &conversation, FakeChatMessage &message, const QString &byUserId)
{
    // A second recall changes nothing and publishes nothing, so the first recalledBy stands.
    if (message.recalled)
        return;
    message.recalled = true;
    message.recalledBy = byUserId;
    message.body = boost::json::object{};
    message.attachmentId.reset();
    message.mentions.clear();
    message.mentionAll = false;
    message.reactions.clear();
    const QString id = message.id;
    // Has to be found out before the pins are removed, as it decides whether a pin event follows.
    const bool wasPinned = std::any_of(conversation.pins.begin(), conversation.pins.end(),
                                       [&](const FakeChatPin &p) { return p.messageId == id; });
    conversation.pins.removeIf([&](const FakeChatPin &p) { return p.messageId == id; });
    // Sent after the pin is gone, so a client that reacts by fetching the pins no longer gets this
    // message. The message update goes first and the pin event second.
    publishMessage(conversation, message, true);
    if (wasPinned)
        publishPinsChanged(conversation, QStringLiteral("UNPINNED"), id);
}

// ---- wire forms ----

QString FakeChat::displayNameOf(const QString &userId, const std::optional<QString> &orvaneId)
{
    // Tries the account first, then the member entry of the given space, and last the store's own
    // lookup. Users without an account, such as bots, therefore keep the name they have in the
    // space at hand.
    if (const FakeAccount *a = m_service.accounts().findById(userId))
        return a->displayName;
    if (orvaneId) {
        if (FakeSpace *space = m_service.store().space(*orvaneId)) {
            if (const FakeMember *m = space->member(userId))
                return m->displayName;
        }
    }
    return m_service.store().displayNameOf(userId);
}

boost::json::object FakeChat::userJson(const QString &userId, const std::optional<QString> &orvaneId)
{
    boost::json::object o;
    o["id"] = u8(userId);
    o["displayName"] = u8(displayNameOf(userId, orvaneId));
    // An account is always reported as HUMAN. For a user without one the type comes from a space
    // membership; the loop does not stop at the first match, so the last space that lists the user
    // decides.
    QString accountType = QStringLiteral("HUMAN");
    if (const FakeAccount *a = m_service.accounts().findById(userId)) {
        o["avatarPreset"] = textOrNull(a->avatarPreset);
        o["proRingPreset"] = textOrNull(a->proRingPreset);
    } else {
        o["avatarPreset"] = nullptr;
        o["proRingPreset"] = nullptr;
        for (FakeSpace *space : m_service.store().allSpaces()) {
            if (const FakeMember *m = space->member(userId))
                accountType = m->accountType;
        }
    }
    o["accountType"] = u8(accountType);
    return o;
}

QString FakeChat::previewOf(const FakeChatMessage &m)
{
    // Names may come from the space, so its id is looked up through the message's conversation; a
    // direct conversation has none.
    const std::optional<QString> orvaneId = [&]() -> std::optional<QString> {
        const FakeConversation *c = conversation(m.conversationId);
        return c ? c->orvaneId : std::nullopt;
    }();
    // Must come before the checks on the kind, because recall has emptied the body they read.
    if (m.recalled) {
        const QString author = m.senderId ? displayNameOf(*m.senderId, orvaneId) : QStringLiteral("有人");
        // If an admin recalls another member's message, the text names both people; if the sender
        // did it, just the one. A message without a sender is shown with a stand-alone word for
        // "someone".
        if (m.recalledBy && m.recalledBy != m.senderId)
            return displayNameOf(*m.recalledBy, orvaneId) + QStringLiteral(" 撤回了 ") + author +
                   QStringLiteral(" 的一条消息");
        return author + QStringLiteral(" 撤回了一条消息");
    }
    if (m.kind == QLatin1String("TEXT"))
        return oneLine(textOf(m.body, "text"));
    if (m.kind == QLatin1String("IMAGE"))
        return QStringLiteral("[图片]");
    if (m.kind == QLatin1String("VOICE"))
        return QStringLiteral("[语音]");
    if (m.kind == QLatin1String("FILE")) {
        QString name = textOf(m.body, "fileName");
        if (m.attachmentId) {
            // The attachment's name wins over the one in the body, which serves when there is no
            // attachment or it cannot be found.
            if (const FakeAttachment *a = fakeAttachments(m_service).find(*m.attachmentId))
                name = a->fileName;
        }
        return name.isEmpty() ? QStringLiteral("[文件]") : QStringLiteral("[文件] ") + name;
    }
    if (m.kind == QLatin1String("STICKER")) {
        // A key in neither catalogue still gives a preview, just without the label.
        const std::optional<QString> label = stickerLabel(textOf(m.body, "sticker"));
        return label ? QStringLiteral("[表情] ") + *label : QStringLiteral("[表情]");
    }
    if (m.kind == QLatin1String("TASK_CARD")) {
        const QString title = textOf(m.body, "title");
        return title.isEmpty() ? QStringLiteral("[任务]") : QStringLiteral("[任务] ") + title;
    }
    if (m.kind == QLatin1String("SYSTEM") && textOf(m.body, "event") == QLatin1String("TASK_PUBLISHED")) {
        const QString actor = m.senderId ? displayNameOf(*m.senderId, orvaneId) : QStringLiteral("有人");
        return actor + QStringLiteral(" 发布了任务「") + textOf(m.body, "title") + QStringLiteral("」");
    }
    // Other kinds, including further SYSTEM events, fall back to the body's text; without any text
    // the preview is empty.
    return oneLine(textOf(m.body, "text"));
}

// The wire form is the same for every viewer; who may see the message is decided by the callers
// through visibleTo.
boost::json::object FakeChat::messageJson(const FakeConversation &conversation, const FakeChatMessage &m)
{
    boost::json::object o;
    o["id"] = u8(m.id);
    o["conversationId"] = u8(m.conversationId);
    o["seq"] = m.seq;
    o["kind"] = u8(m.kind);
    o["sender"] =
        m.senderId ? boost::json::value(userJson(*m.senderId, conversation.orvaneId)) : boost::json::value(nullptr);
    o["body"] = m.body;
    // Remains null when the message has no attachment and also when the id is no longer known.
    o["attachment"] = nullptr;
    if (m.attachmentId) {
        if (const FakeAttachment *a = fakeAttachments(m_service).find(*m.attachmentId))
            o["attachment"] = fakeAttachments(m_service).json(*a);
    }
    o["attachmentPurged"] = nullptr;
    boost::json::array mentions;
    for (const QString &id : m.mentions)
        mentions.emplace_back(u8(id));
    o["mentions"] = std::move(mentions);
    o["mentionAll"] = m.mentionAll;
    o["recalled"] = m.recalled;
    o["recalledBy"] =
        m.recalledBy ? boost::json::value(userJson(*m.recalledBy, conversation.orvaneId)) : boost::json::value(nullptr);
    o["preview"] = u8(previewOf(m));
    o["createdAt"] = u8(isoUtc(m.createdAt));
    o["editedAt"] = m.editedAt ? boost::json::value(u8(isoUtc(*m.editedAt))) : boost::json::value(nullptr);
    boost::json::array reactions;
    for (const FakeChatReaction &r : m.reactions) {
        boost::json::array ids;
        for (const QString &id : r.userIds)
            ids.emplace_back(u8(id));
        reactions.emplace_back(boost::json::object{{"reaction", u8(r.key)}, {"userIds", std::move(ids)}});
    }
    o["reactions"] = std::move(reactions);
    // The reply part is built from the target as it is now, so recalling or renaming shows up the
    // next time the reply is serialised. It does not include the target's own replyTo, which keeps
    // a chain of replies from nesting.
    o["replyTo"] = nullptr;
    if (m.replyToId) {
        boost::json::object reply;
        reply["messageId"] = u8(*m.replyToId);
        // message() is not const, although nothing is changed through the result here.
        const FakeChatMessage *target = const_cast<FakeConversation &>(conversation).message(*m.replyToId);
        if (target && target->senderId) {
            const boost::json::object sender = userJson(*target->senderId, conversation.orvaneId);
            reply["senderId"] = sender.at("id");
            reply["senderDisplayName"] = sender.at("displayName");
            reply["senderAvatarPreset"] = sender.at("avatarPreset");
        } else {
            reply["senderId"] = nullptr;
            reply["senderDisplayName"] = nullptr;
            reply["senderAvatarPreset"] = nullptr;
        }
        // A recalled target keeps its sender and kind but loses its preview; a target that cannot
        // be found loses all of them. Both are marked unavailable.
        const bool gone = !target || target->recalled;
        reply["kind"] = target ? boost::json::value(u8(target->kind)) : boost::json::value(nullptr);
        reply["textPreview"] = gone ? std::string() : u8(previewOf(*target));
        reply["unavailable"] = gone;
        o["replyTo"] = std::move(reply);
    }
    return o;
}

qint64 FakeChat::unreadCount(const FakeConversation &conversation, const QString &userId) const
{
    // Starts from whichever mark is higher, since cleared messages count as read. With lastReadSeq
    // 7, clearedSeq 9 and lastSeq 12, messages 10 to 12 are looked at; if one of them is the
    // user's own, the result is 2.
    const qint64 from = std::max(conversation.lastReadSeq.value(userId, 0), conversation.clearedSeq.value(userId, 0));
    qint64 n = 0;
    // Walks back from the newest and stops at the first message that is not newer than the mark.
    // This works because the list is in rising seq order.
    for (auto it = conversation.messages.crbegin(); it != conversation.messages.crend() && it->seq > from; ++it) {
        // A message without a sender does count, as it differs from any user id.
        if (!it->recalled && it->senderId != userId && !it->hiddenFor.contains(userId))
            ++n;
    }
    return n;
}

// Conversations the user has muted are left out of the sum, although each still reports its own
// unreadCount.
qint64 FakeChat::totalUnread(const QString &userId)
{
    qint64 n = 0;
    for (FakeConversation *c : conversationsOf(userId)) {
        if (!c->mutedBy.contains(userId))
            n += unreadCount(*c, userId);
    }
    return n;
}

boost::json::object FakeChat::conversationJson(FakeConversation &c, const QString &viewerId)
{
    boost::json::object o;
    o["id"] = u8(c.id);
    o["kind"] = u8(c.kind);
    o["orvane"] = nullptr;
    o["peer"] = nullptr;
    if (c.isHall()) {
        // If the space is gone, "orvane" stays null and the rest is still filled in.
        if (FakeSpace *space = m_service.store().space(*c.orvaneId)) {
            boost::json::object orv;
            orv["id"] = u8(space->id);
            orv["name"] = u8(space->name);
            orv["avatar"] = textOrNull(space->avatar);
            orv["myRole"] = u8(roleIn(c, viewerId));
            o["orvane"] = std::move(orv);
        }
    } else {
        // Expects the viewer to be one of the two users; the other one is the peer.
        const QString peerId = c.userIds.value(c.userIds.indexOf(viewerId) == 0 ? 1 : 0);
        boost::json::object peer;
        peer["id"] = u8(peerId);
        peer["displayName"] = u8(displayNameOf(peerId));
        const FakeAccount *a = m_service.accounts().findById(peerId);
        peer["avatarPreset"] = a ? textOrNull(a->avatarPreset) : boost::json::value(nullptr);
        peer["proRingPreset"] = a ? textOrNull(a->proRingPreset) : boost::json::value(nullptr);
        peer["userCode"] = a ? u8(a->userCode) : std::string();
        // Without a remarkOf hook the remark is empty, and without areFriends the peer counts as a
        // friend, the same rule canSend follows.
        peer["remark"] = remarkOf ? u8(remarkOf(viewerId, peerId)) : std::string();
        peer["isFriend"] = !areFriends || areFriends(viewerId, peerId);
        o["peer"] = std::move(peer);
    }
    const FakeChatMessage *last = nullptr;
    // The newest message this viewer can see, which may be older than the conversation's last one.
    // Two members can therefore get different last messages and different updatedAt values.
    for (auto it = c.messages.crbegin(); it != c.messages.crend(); ++it) {
        if (c.visibleTo(*it, viewerId)) {
            last = &*it;
            break;
        }
    }
    o["lastMessage"] = last ? boost::json::value(messageJson(c, *last)) : boost::json::value(nullptr);
    o["lastSeq"] = c.lastSeq;
    // Uses the higher mark, as unreadCount does, so that the two numbers agree after the user has
    // cleared the conversation.
    o["lastReadSeq"] = std::max(c.lastReadSeq.value(viewerId, 0), c.clearedSeq.value(viewerId, 0));
    o["unreadCount"] = unreadCount(c, viewerId);
    o["muted"] = c.mutedBy.contains(viewerId);
    o["canSend"] = canSend(c, viewerId);
    o["canPin"] = canPin(c, viewerId);
    const std::optional<FakeHallMute> mute = c.isHall() ? activeMute(*c.orvaneId, viewerId) : std::nullopt;
    o["mutedUntil"] = mute ? boost::json::value(u8(isoUtc(mute->until))) : boost::json::value(nullptr);
    // After clearing everything the viewer has no last message, so the time falls back to when the
    // conversation was created.
    o["updatedAt"] = u8(isoUtc(last ? last->createdAt : c.createdAt));
    return o;
}

boost::json::object FakeChat::pinJson(FakeConversation &c, const FakeChatPin &pin)
{
    boost::json::object o;
    o["messageId"] = u8(pin.messageId);
    // A pin stores just the message's id. If that message cannot be found, the pin is still
    // listed, with seq 0, a null kind and an empty preview.
    const FakeChatMessage *m = c.message(pin.messageId);
    o["seq"] = m ? m->seq : 0;
    o["kind"] = m ? boost::json::value(u8(m->kind)) : boost::json::value(nullptr);
    o["textPreview"] = m ? u8(previewOf(*m)) : std::string();
    o["senderId"] = m ? textOrNull(m->senderId) : boost::json::value(nullptr);
    // Without a sender the name is an empty text here, not null as in a message's replyTo.
    o["senderDisplayName"] =
        m && m->senderId ? boost::json::value(u8(displayNameOf(*m->senderId, c.orvaneId))) : boost::json::value("");
    boost::json::object by;
    by["id"] = u8(pin.pinnedBy);
    by["displayName"] = u8(displayNameOf(pin.pinnedBy, c.orvaneId));
    o["pinnedBy"] = std::move(by);
    o["pinnedAt"] = u8(isoUtc(pin.pinnedAt));
    return o;
}

// ---- hall mutes ----

QList<FakeHallMute> &FakeChat::mutesOf(const QString &orvaneId)
{
    // Every read first drops the mutes that have run out, so callers see current ones alone and no
    // timer is needed. A mute that ends exactly now is already over. No event is sent when one
    // runs out this way.
    QList<FakeHallMute> &list = m_mutes[orvaneId];
    const Clock::TimePoint t = now();
    list.removeIf([t](const FakeHallMute &m) { return m.until <= t; });
    return list;
}

// Returns a copy, so the result stays usable when the list is pruned again.
std::optional<FakeHallMute> FakeChat::activeMute(const QString &orvaneId, const QString &userId)
{
    for (const FakeHallMute &m : mutesOf(orvaneId)) {
        if (m.userId == userId)
            return m;
    }
    return std::nullopt;
}

// ---- realtime ----

void FakeChat::publishToUsers(const QStringList &userIds, const boost::json::object &frame)
{
    FakeRealtime &rt = m_service.realtime();
    for (const FakeRealtimeConnection &c : rt.connections()) {
        // Connections of a service that does not check tokens belong to nobody and hear everything.
        if (c.open && (c.userId.isEmpty() || userIds.contains(c.userId)))
            rt.sendTo(c.id, frame);
    }
}

// The members are taken at the moment of sending, so a user who has just left a hall no longer
// gets the frame.
void FakeChat::publishToMembers(const FakeConversation &conversation, const boost::json::object &frame)
{
    publishToUsers(membersOf(conversation), frame);
}

void FakeChat::publishMessage(const FakeConversation &conversation, const FakeChatMessage &message, bool updated)
{
    boost::json::object frame;
    frame["kind"] = updated ? "chat_message_updated" : "chat_message";
    frame["conversationId"] = u8(conversation.id);
    frame["orvaneId"] = textOrNull(conversation.orvaneId);
    frame["message"] = messageJson(conversation, message);
    // Members who cleared past this message or hid it are skipped, so that an update does not
    // bring it back on their side.
    QStringList audience;
    for (const QString &id : membersOf(conversation)) {
        if (conversation.visibleTo(message, id))
            audience.append(id);
    }
    // Just new messages are held back, not updates. A recall made meanwhile therefore goes out
    // ahead of the message it belongs to, which lets tests deliver events out of order.
    if (!updated && m_holdBack > 0) {
        --m_holdBack;
        // Audience and frame are fixed now: after a later recall the held frame still shows the
        // original text.
        m_held.append({audience, frame});
        return;
    }
    publishToUsers(audience, frame);
}

void FakeChat::releaseHeldEvents()
{
    // The list is emptied before sending, so anything held during the loop waits for the next
    // release. Frames go out in the order they were held, and a remaining m_holdBack count stays
    // in force.
    const auto held = std::exchange(m_held, {});
    for (const auto &[audience, frame] : held)
        publishToUsers(audience, frame);
}

// Says just that the conversation changed, without the new state. The caller names the recipients,
// since a change such as muting concerns a single user.
void FakeChat::publishConversationChanged(const FakeConversation &conversation, const QStringList &userIds)
{
    boost::json::object frame;
    frame["kind"] = "chat_conversation_changed";
    frame["conversationId"] = u8(conversation.id);
    publishToUsers(userIds, frame);
}

// Change the pins first: pinsCount is read at this point and is meant to show the new total.
void FakeChat::publishPinsChanged(const FakeConversation &conversation, const QString &action, const QString &messageId)
{
    boost::json::object frame;
    frame["kind"] = "chat_pins_changed";
    frame["conversationId"] = u8(conversation.id);
    frame["action"] = u8(action);
    frame["messageId"] = u8(messageId);
    frame["pinsCount"] = conversation.pins.size();
    publishToMembers(conversation, frame);
}

void FakeChat::publishRead(const FakeConversation &conversation, const QString &userId)
{
    boost::json::object frame;
    frame["kind"] = "chat_read";
    frame["conversationId"] = u8(conversation.id);
    // The mark is read here, so store the new one before calling.
    frame["lastReadSeq"] = conversation.lastReadSeq.value(userId, 0);
    // Read marks are the reader's own: their other sessions follow, nobody else.
    publishToUsers({userId}, frame);
}

void FakeChat::publishBotActivity(const FakeConversation &hall, const QString &botUserId, const QString &phase,
                                  const std::optional<QString> &detail,
                                  const std::optional<Clock::TimePoint> &expiresAt)
{
    // A bot's activity is shown in halls; the check also guards the orvaneId below, which a direct
    // conversation does not have.
    if (!hall.isHall())
        return;
    boost::json::object frame;
    frame["kind"] = "bot_activity";
    frame["orvaneId"] = u8(*hall.orvaneId);
    frame["conversationId"] = u8(hall.id);
    frame["botUserId"] = u8(botUserId);
    frame["botName"] = u8(displayNameOf(botUserId, hall.orvaneId));
    frame["phase"] = u8(phase);
    // Null without a detail. expiresAt is handled in the same way, and nothing here sends a frame
    // when that time is reached.
    frame["detail"] = textOrNull(detail);
    frame["expiresAt"] = expiresAt ? boost::json::value(u8(isoUtc(*expiresAt))) : boost::json::value(nullptr);
    publishToMembers(hall, frame);
}

// ---- test hooks ----

void FakeChat::failNthSend(int n, int status, const QString &code)
{
    // Counting starts anew, so `n` is relative to this call: 1 fails the very next send. Zero or
    // less switches the failure off.
    m_sendsSeen = 0;
    m_failSendAt = n;
    m_failSendStatus = status;
    m_failSendCode = code;
}

// Counts one send per call, so call it exactly once for each. After failNthSend(2, …) the first
// call gives nullopt, the second the error, and later ones nullopt again.
std::optional<FakeResponse> FakeChat::takeSendFailure()
{
    if (m_failSendAt <= 0)
        return std::nullopt;
    if (++m_sendsSeen != m_failSendAt)
        return std::nullopt;
    // Disarmed before the error is built, so a retry of the failed message goes through.
    m_failSendAt = 0;
    return m_service.error(m_failSendStatus, m_failSendCode, QStringLiteral("Send failed (test)"));
}

void FakeChat::failNthUpload(int n)
{
    // Ends a watch from an earlier call, so that two counters never run side by side.
    QObject::disconnect(m_uploadWatch);
    m_uploadsSeen = 0;
    m_failUploadAt = n;
    // A request is announced before its faults are looked up, so a fault added
    // here applies to the very request that is the n-th.
    m_uploadWatch = QObject::connect(&m_service, &FakeService::requestReceived, &m_service, [this](int) {
        const FakeRequest &r = m_service.requests().last();
        // Requests for an upload ticket count, whether for a space or a conversation; other
        // requests pass without being counted.
        static const RoutePattern tickets[] = {RoutePattern(QStringLiteral("/orvanes/{id}/attachments")),
                                               RoutePattern(QStringLiteral("/conversations/{id}/attachments"))};
        if (r.method != "POST" || !r.belowBase ||
            !std::any_of(std::begin(tickets), std::end(tickets),
                         [&](const RoutePattern &p) { return p.match(r.path); }))
            return;
        if (++m_uploadsSeen != m_failUploadAt)
            return;
        // The watch has done its work and ends before the fault is added, so later uploads are not
        // counted.
        QObject::disconnect(m_uploadWatch);
        // The fault is tied to the exact path of this request and lasts for one use.
        m_service.serverError(500, onRoute("POST", r.path), 1);
    });
}

void FakeChat::delaySendAnswers(qint64 ms, int times)
{
    // The {id} in the pattern stands for any conversation, so the `times` answers are counted over
    // all conversations together.
    m_service.delayResponses(ms, onRoute("POST", QStringLiteral("/conversations/{id}/messages")), times);
}

// Covers the same route as delaySendAnswers, but it is the answer's body that breaks off.
void FakeChat::loseSendAnswers(int times)
{
    m_service.dropMidBody(onRoute("POST", QStringLiteral("/conversations/{id}/messages")), times);
}

// ---- live poster ----

namespace {

// Taken in turn by livePost and sent as they are, in UTF-8; the markup in some of them gives
// clients formatted text to show.
const char *const kLiveLines[] = {
    "刚把周报草稿放到共享文件里了，大家有空看一眼。",
    "下午三点的评审会改到会议室 B。",
    "**提醒**：今天下班前记得确认自己负责的条目。",
    "官网的首页图我又调了一版，颜色更柔和一些。",
    "有人知道打印机的墨盒放在哪儿吗？",
    "测试环境已经更新到最新版本 `v2.3.1`。",
    "午饭订了面馆，想加单的在这里说一声～",
    "客户那边回复了，需求没有变化，按原计划推进。",
};

// One line per bot answer, in rotation and independent of the index into kLiveLines.
const char *const kBotLines[] = {
    "我整理了一下今天的待办：1. 周报汇总 2. 评审会材料 3. 官网验收。",
    "提醒：「新版官网上线」还有一条执行条目等待确认。",
    "本周已完成 3 个任务，比上周多 1 个，继续保持！",
};

} // namespace

// Calling this again replaces the running timer together with the space and poster. m_livePosts is
// kept, so the rotation goes on where it stopped.
void FakeChat::startLivePoster(const QString &orvaneId, const QString &posterId, qint64 intervalMs)
{
    m_liveOrvaneId = orvaneId;
    m_livePoster = posterId;
    m_liveTimer = Clock::instance().createTimer();
    // The timer has to repeat, because livePost does not start it again.
    m_liveTimer->setSingleShot(false);
    m_liveTimer->setCallback([this] { livePost(); });
    m_liveTimer->start(intervalMs);
}

// Releasing the timer ends the posts; startLivePoster creates a new one.
void FakeChat::stopLivePoster()
{
    m_liveTimer.reset();
}

void FakeChat::livePost()
{
    FakeSpace *space = m_service.store().space(m_liveOrvaneId);
    // Looked up at every tick, since the space may be deleted or the poster may leave. Such a tick
    // posts nothing and does not use up a turn.
    if (!space || !space->member(m_livePoster))
        return;
    FakeConversation &hall = hallOf(m_liveOrvaneId);
    const int n = m_livePosts++;
    const std::optional<QString> bot = space->defaultBotUserId;
    // Every fourth turn the space's bot thinks aloud, and answers on the next.
    if (bot && space->member(*bot) && n % 4 == 2) {
        // Announced for 20 seconds. The answer comes one interval later, so with a longer interval
        // the announcement runs out before it.
        publishBotActivity(hall, *bot, QStringLiteral("thinking"), std::nullopt, now() + std::chrono::seconds(20));
        return;
    }
    if (bot && space->member(*bot) && n % 4 == 3) {
        FakeChatDraft draft;
        draft.body["text"] = kBotLines[(n / 4) % std::size(kBotLines)];
        append(hall, *bot, std::move(draft));
        return;
    }
    FakeChatDraft draft;
    // Indexed by the turn number itself. With a bot in the space, turns 2 and 3 of every four are
    // its own, so the poster speaks on turns 0, 1, 4, 5 and so on; without a bot it speaks on
    // every turn.
    draft.body["text"] = kLiveLines[n % std::size(kLiveLines)];
    append(hall, m_livePoster, std::move(draft));
}

} // namespace orvane::test

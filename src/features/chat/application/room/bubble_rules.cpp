/*
 * Computes what a message row shows from plain values: image and quote sizes, bubble corners, time
 * labels, link extraction and the texts for recalled, announced, shared or expired content. The
 * functions keep no state between calls, so equal input gives equal output, except that time
 * labels also depend on the process's local time zone. Missing names, sizes or attachments lead to
 * fallback values instead of errors.
 */
#include "features/chat/application/room/bubble_rules.h"

#include "core/time/orvane_time.h"
#include "features/attachments/api/attachment_models.h"

#include <QRegularExpression>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <ctime>

namespace orvane::chat {

QSizeF chatImageSize(double aspect, double windowWidth)
{
    // The negated comparison also catches NaN, which a plain "aspect <= 0" would let through.
    if (!(aspect > 0) || !std::isfinite(aspect))
        aspect = 4.0 / 3.0;
    const double maxWidth = std::clamp(windowWidth * 0.74, 150.0, 230.0);
    double width = maxWidth;
    double height = width / aspect;
    // At a window width of 400 the width limit is 230. Aspect 0.5 would be 460 high, so it becomes
    // 150 by 300; aspect 0.2 would then be 60 wide and is held at 90. Aspect 4 would be 57.5 high
    // and becomes 230 by 70. In the last two cases the box no longer has the image's aspect.
    if (height > 300) {
        height = 300;
        width = std::clamp(aspect * 300, 90.0, maxWidth);
    } else if (height < 70) {
        height = 70;
    }
    return {width, height};
}

double chatImageAspect(const ChatMessage &message)
{
    if (const AttachmentMeta *a = message.attachment.get()) {
        if (a->width && a->height && *a->width >= 1 && *a->height >= 1)
            return double(*a->width) / double(*a->height);
        return 4.0 / 3.0;
    }
    return message.localAspectRatio();
}

QString chatOriginTitle(const Conversation &conversation)
{
    return conversation.isHall() ? QStringLiteral("「") + conversation.title() + QStringLiteral("」大厅的开端")
                                 : QStringLiteral("与 ") + conversation.title() + QStringLiteral(" 的私聊");
}

QString chatOriginLine(const Conversation &conversation)
{
    return conversation.isHall() ? QStringLiteral("岚驿里的每位成员都能看到这里的消息")
                                 : QStringLiteral("消息只有你们两人能看到");
}

QString chatRecallText(const ChatMessage &message, const QString &myUserId)
{
    const ChatUser *sender = message.sender.get();
    // An empty user id never counts as the sender, so a message is not taken for one's own while
    // the id is unknown.
    const bool mine = sender && !myUserId.isEmpty() && sender->id == myUserId;
    QString actor = mine ? QStringLiteral("你") : sender ? sender->displayName : QString();
    if (actor.isEmpty())
        actor = QStringLiteral("有人");
    const ChatUser *by = message.recalledBy.get();
    // The recaller is named only when it differs from the sender. With no sender the comparison is
    // against an empty id, so a recaller with an id is still named, acting on a message of "有人".
    if (by && by->id != (sender ? sender->id : QString()))
        return by->displayName + QStringLiteral(" 撤回了 ") + actor + QStringLiteral(" 的一条消息");
    return actor + QStringLiteral(" 撤回了一条消息");
}

QString chatTaskPublishedHeadline(const ChatMessage &message)
{
    QString actor = message.bodyString("actorDisplayName").value_or(QString());
    if (actor.isEmpty())
        actor = QStringLiteral("有人");
    bool fromSchedule = false;
    if (message.body) {
        const auto it = message.body->find("fromSchedule");
        // The flag counts only as a JSON boolean; a missing key or another type such as a number
        // or string reads as not scheduled.
        fromSchedule = it != message.body->end() && it->value().is_bool() && it->value().get_bool();
    }
    const auto card = message.taskCard();
    const bool urgent = card && card->urgent;
    return actor + u' ' + (fromSchedule ? QStringLiteral("按周期") : QString()) + QStringLiteral("发布了") +
           (urgent ? QStringLiteral("紧急任务") : QStringLiteral("新任务"));
}

QString chatSharedTaskHeadline(const ChatTaskCard &card, bool inHall)
{
    // The origin is left out inside a hall and when the card has no name for it.
    if (inHall || !card.orvaneName || card.orvaneName->isEmpty())
        return QStringLiteral("分享了一个任务");
    return QStringLiteral("来自「") + *card.orvaneName + QStringLiteral("」");
}

namespace {

std::tm localOf(Instant t)
{
    using namespace std::chrono;
    // Rounds down to whole seconds, so instants before the epoch do not move forward into the next
    // second.
    const std::time_t secs = std::time_t(floor<seconds>(t).time_since_epoch().count());
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

} // namespace

QString chatRoomTimeLabel(Instant time, Instant now)
{
    const std::tm a = localOf(time);
    const std::tm b = localOf(now);
    // Compares local calendar days, not elapsed time: at 00:01 a message from 23:59 already gets
    // the dated form.
    if (a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday)
        return OrvaneTime::hourMinute(time);
    return OrvaneTime::monthDayMinute(time);
}

bool chatTimeGap(Instant a, Instant b)
{
    // The cast drops the fraction toward zero, which keeps both directions alike: 4 min 59 s gives
    // 4 or -4 and is no gap, 5 min gives 5 or -5 and is one.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(a - b).count();
    return minutes >= 5 || minutes <= -5;
}

ChatExpiredNotice chatExpiredNotice(const ChatMessage &message)
{
    const PurgedAttachmentInfo *purged = message.attachmentPurged.get();
    switch (message.kind) {
    case ChatMessageKind::image:
        return purged ? ChatExpiredNotice{QStringLiteral("cleaning"), QStringLiteral("图片已由店主清理")}
                      : ChatExpiredNotice{QStringLiteral("broken-image"), QStringLiteral("图片已过期")};
    case ChatMessageKind::voice:
        return purged ? ChatExpiredNotice{QStringLiteral("cleaning"), QStringLiteral("语音已由店主清理")}
                      : ChatExpiredNotice{QStringLiteral("mic-off"), QStringLiteral("语音已过期")};
    default:
        return purged ? ChatExpiredNotice{QStringLiteral("cleaning"),
                                          QStringLiteral("「") + purged->fileName + QStringLiteral("」已由店主清理")}
                      : ChatExpiredNotice{QStringLiteral("document"), QStringLiteral("文件已过期")};
    }
}

std::optional<QString> chatFirstHttpLink(const QString &text)
{
    static const QRegularExpression link(QStringLiteral(R"(https?://[^\s<>"]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = link.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString found = match.captured(0);
    static const QString trailing = QStringLiteral(".,;:!?)]}'，。；：！？）】」");
    // Strips one character per pass, so a match ending in ")。" loses both. A closing bracket goes
    // even if it belongs to the link.
    while (!found.isEmpty() && trailing.contains(found.back()))
        found.chop(1);
    // The length counts the scheme: after stripping, an https link needs at least one more
    // character and an http link two. A first match that is too short ends the search; later links
    // are not tried.
    if (found.size() < 9)
        return std::nullopt;
    return found;
}

ChatBubbleCorners chatBubbleCorners(bool mine, bool groupedWithOlder, bool lastInGroup, double radius)
{
    // Taking the minimum keeps the tightened corners from being rounder than the bubble's own
    // radius when that is below 6 or 4.
    const double r6 = std::min(radius, 6.0);
    const double r4 = std::min(radius, 4.0);
    ChatBubbleCorners c;
    // Only the sender's side tightens: the right for one's own messages, the left for others. The
    // top follows the older neighbour, and the bottom is tightest on the last bubble of a group.
    if (mine) {
        c.topLeft = radius;
        c.topRight = groupedWithOlder ? r6 : radius;
        c.bottomLeft = radius;
        c.bottomRight = lastInGroup ? r4 : r6;
    } else {
        c.topLeft = groupedWithOlder ? r6 : radius;
        c.topRight = radius;
        c.bottomLeft = lastInGroup ? r4 : r6;
        c.bottomRight = radius;
    }
    return c;
}

ChatQuoteSizes chatQuoteSizes(double fontSize)
{
    ChatQuoteSizes s;
    s.preview = std::clamp(fontSize, 9.0, 18.0);
    // Derived from the clamped preview: font size 14 gives preview 14, name 13.5 and bar 29.5,
    // while 30 gives 18, 17.5 and 33.5.
    s.name = std::clamp(s.preview - 0.5, 9.0, 17.5);
    s.bar = 28 + std::clamp(s.preview - 12.5, 0.0, 6.0);
    return s;
}

QString chatFileSubtitle(bool uploading, bool opening, qint64 byteSize)
{
    // Uploading wins over opening, and either one hides the size.
    if (uploading)
        return QStringLiteral("上传中…");
    if (opening)
        return QStringLiteral("正在打开…");
    if (byteSize < 0)
        return QStringLiteral("点按预览");
    return formatByteSize(byteSize) + QStringLiteral(" · 点按预览");
}

} // namespace orvane::chat

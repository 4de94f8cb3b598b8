#pragma once

// The rules of a message row and its bubble: sizes, corners and the texts a
// row shows in place of content (recall lines, headlines, expired files).

#include "core/time/iso8601.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::chat {

// The shown size of an image bubble: 0.74 of the window width clamped to
// 150..230 wide, the height from the aspect; taller than 300 is cut to 300
// (the width then follows the aspect, at least 90), lower than 70 is raised
// to 70 (cropped to fill).
QSizeF chatImageSize(double aspect, double windowWidth);
// width / height of the attachment when both are at least 1, else 4/3;
// without an attachment the message's own local aspect.
double chatImageAspect(const ChatMessage &message);

// The line of a recalled message: "你 撤回了一条消息" for one's own, the
// recaller first when someone else recalled it.
QString chatRecallText(const ChatMessage &message, const QString &myUserId);

// The card at the beginning of a conversation: "与 <title> 的私聊" or
// "「<title>」大厅的开端", and the line under it.
QString chatOriginTitle(const Conversation &conversation);
QString chatOriginLine(const Conversation &conversation);

// The headline of a task-published announcement: the actor, a blank,
// "按周期" for a scheduled one, "发布了", "紧急任务" or "新任务".
QString chatTaskPublishedHeadline(const ChatMessage &message);
// The headline of a shared task card.
QString chatSharedTaskHeadline(const ChatTaskCard &card, bool inHall);

// The time separator: "09:05" today, else "3月3日 09:05" (no year).
QString chatRoomTimeLabel(Instant time, Instant now);
// Creation times at least 5 whole minutes apart (either way).
bool chatTimeGap(Instant a, Instant b);

// The placeholder of a missing image, file or voice attachment.
struct ChatExpiredNotice {
    QString icon; // "broken-image", "document", "mic-off" or "cleaning"
    QString text;
    friend bool operator==(const ChatExpiredNotice &, const ChatExpiredNotice &) = default;
};
ChatExpiredNotice chatExpiredNotice(const ChatMessage &message);

// The first http(s) link of a text, trailing punctuation stripped; none
// when shorter than 9 characters or absent.
std::optional<QString> chatFirstHttpLink(const QString &text);

// The corners of a text bubble, clockwise from the top left.
class ChatBubbleCorners {
    Q_GADGET
    QML_VALUE_TYPE(chatBubbleCorners)
    Q_PROPERTY(double topLeft MEMBER topLeft FINAL)
    Q_PROPERTY(double topRight MEMBER topRight FINAL)
    Q_PROPERTY(double bottomRight MEMBER bottomRight FINAL)
    Q_PROPERTY(double bottomLeft MEMBER bottomLeft FINAL)
public:
    double topLeft = 20, topRight = 20, bottomRight = 20, bottomLeft = 20;
    friend bool operator==(const ChatBubbleCorners &, const ChatBubbleCorners &) = default;
};
ChatBubbleCorners chatBubbleCorners(bool mine, bool groupedWithOlder, bool lastInGroup, double radius);

// The reply quote's sizes from the bubble's font size minus 3.
class ChatQuoteSizes {
    Q_GADGET
    QML_VALUE_TYPE(chatQuoteSizes)
    Q_PROPERTY(double preview MEMBER preview FINAL)
    Q_PROPERTY(double name MEMBER name FINAL)
    Q_PROPERTY(double bar MEMBER bar FINAL)
public:
    double preview = 12.5, name = 12, bar = 28;
};
ChatQuoteSizes chatQuoteSizes(double fontSize);

// The file bubble's subtitle.
QString chatFileSubtitle(bool uploading, bool opening, qint64 byteSize);

// The rules for the row views.
class ChatBubbleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QSizeF imageSize(double aspect, double windowWidth) const { return chatImageSize(aspect, windowWidth); }
    Q_INVOKABLE orvane::chat::ChatBubbleCorners corners(bool mine, bool groupedWithOlder, bool lastInGroup,
                                                        double radius) const
    {
        return chatBubbleCorners(mine, groupedWithOlder, lastInGroup, radius);
    }
    Q_INVOKABLE orvane::chat::ChatQuoteSizes quoteSizes(double fontSize) const { return chatQuoteSizes(fontSize); }
    // byteSize below 0: unknown.
    Q_INVOKABLE QString fileSubtitle(bool uploading, bool opening, double byteSize) const
    {
        return chatFileSubtitle(uploading, opening, byteSize < 0 ? -1 : qint64(byteSize));
    }
};

} // namespace orvane::chat

/*
 * Builds a chat history by hand, without asking any service, and loads it into a row model for the
 * page to show. The helpers number each message as it is made, so the messages must be created in
 * the order they appear. The list takes in notices, runs of text, a reply, pictures, an album,
 * files, a task card, and recalled, purged and failed messages. The conversation, the reader's id
 * and the unread mark are set on the model at the end.
 */
#include "room_rows_demo.h"

#include "core/time/clock.h"
#include "features/chat/application/room/room_row_model.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <boost/json.hpp>
#include <chrono>
#include <memory>

namespace orvane::screenshots {

namespace {

using namespace std::chrono;
using namespace orvane::chat;

ChatUser person(const char *id, const char *name)
{
    ChatUser u;
    u.id = QString::fromUtf8(id);
    u.displayName = QString::fromUtf8(name);
    return u;
}

QString demoPicture(const QColor &a, const QColor &b, QSize size)
{
    // The file is named after the first colour without its "#", as in room-rows-5b8def.png, so a
    // second picture needs a different first colour.
    const QString path = QDir::home().filePath(QStringLiteral("room-rows-%1.png").arg(a.name().mid(1)));
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(image.rect(), g);
    p.end();
    image.save(path);
    return path;
}

} // namespace

QVariantMap chatRoomRowsDemo(test::PageHarness &)
{
    static std::unique_ptr<ChatRoomRowModel> model;
    // A new model replaces the one from an earlier call and destroys it. The static owner is
    // needed because the returned map holds only a plain pointer.
    model = std::make_unique<ChatRoomRowModel>();
    const Instant now = time_point_cast<microseconds>(Clock::instance().now());
    // The history starts three hours ago and its last message is at t + 2h 2min, so everything
    // lies in the past.
    const Instant t = now - 3h;
    const ChatUser me = person("me", "测试用户");
    const ChatUser lin = person("u-lin", "小林");
    const ChatUser zhou = person("u-zhou", "周岚主");
    qint64 seq = 0;
    // Each call raises seq and uses it for the id as well: the first message is "demo-1" with seq
    // 1. A null sender leaves the field unset, as the notices need.
    const auto make = [&](const ChatUser *sender, Instant at, ChatMessageKind kind, boost::json::object body) {
        ChatMessage m;
        m.id = QStringLiteral("demo-%1").arg(++seq);
        m.seq = seq;
        m.conversationId = QStringLiteral("hall-demo");
        m.kind = kind;
        if (sender)
            m.sender = *sender;
        m.body = std::move(body);
        m.createdAt = at;
        return m;
    };
    const auto text = [&](const ChatUser &who, Instant at, const char *s) {
        return make(&who, at, ChatMessageKind::text, boost::json::object{{"text", s}});
    };
    QList<ChatMessage> rows;
    rows << make(nullptr, t, ChatMessageKind::system, {});
    // This notice has no body, so its words come from the preview; the next one carries an event
    // with fields instead.
    rows.back().preview = QStringLiteral("小林 加入了岚驿");
    rows << make(nullptr, t + 1min, ChatMessageKind::system,
                 boost::json::object{{"event", "TASK_PUBLISHED"},
                                     {"taskId", "task-1"},
                                     {"title", "周五前完成机房巡检"},
                                     {"priority", "URGENT"},
                                     {"fromSchedule", true},
                                     {"actorDisplayName", "周岚主"}});
    // Three texts from one sender a minute apart form a run, which the reader's own reply then
    // breaks.
    rows << text(lin, t + 20min, "大家好，巡检清单我放在共享文件里了");
    rows << text(lin, t + 21min, "有问题随时 @我");
    rows << text(lin, t + 22min, "今天下午三点前能看完吗？");
    ChatMessage quoted = text(me, t + 23min, "可以，我先看第一部分");
    ChatReplySummary reply;
    // Takes the id of the last row, so this has to happen before the reply itself is appended.
    reply.messageId = rows.back().id;
    reply.senderDisplayName = lin.displayName;
    reply.textPreview = QStringLiteral("今天下午三点前能看完吗？");
    quoted.replyTo = reply;
    rows << quoted;
    // The width and height given here match the 800 by 600 file that demoPicture writes.
    ChatMessage picture = make(
        &me, t + 40min, ChatMessageKind::image,
        boost::json::object{{"localPath", demoPicture(QColor(0x5b8def), QColor(0x9b6bd8), {800, 600}).toStdString()},
                            {"width", 800},
                            {"height", 600}});
    picture.madeHere = true;
    rows << picture;
    // The shared groupId ties the three pictures together, one second apart. Each is still a
    // message with its own id and attachment.
    for (int i = 0; i < 3; ++i) {
        ChatMessage shot =
            make(&lin, t + 41min + seconds(i), ChatMessageKind::image, boost::json::object{{"groupId", "album-1"}});
        AttachmentMeta a;
        a.id = QStringLiteral("att-album-%1").arg(i);
        a.fileName = QStringLiteral("现场%1.jpg").arg(i + 1);
        a.mimeType = QStringLiteral("image/jpeg");
        a.mediaKind = AttachmentMediaKind::image;
        shot.attachment = a;
        rows << shot;
    }
    ChatMessage file = make(&lin, t + 42min, ChatMessageKind::file, {});
    AttachmentMeta doc;
    doc.id = QStringLiteral("att-doc");
    doc.fileName = QStringLiteral("机房巡检清单（第二版）.xlsx");
    doc.mimeType = QStringLiteral("application/vnd.ms-excel");
    doc.byteSize = 48 * 1024;
    file.attachment = doc;
    rows << file;
    rows << make(&zhou, t + 50min, ChatMessageKind::taskCard,
                 boost::json::object{{"taskId", "task-2"}, {"title", "更新机柜标签"}, {"orvaneName", "晨星"}});
    ChatMessage recalled = text(lin, t + 51min, "");
    recalled.recalled = true;
    // Sent by one person and recalled by another, so the row has two names to tell apart.
    recalled.recalledBy = zhou;
    rows << recalled;
    // An image message with neither a local path nor an attachment.
    rows << make(&lin, t + 70min, ChatMessageKind::image, {});
    // The file is gone but its name remains, both in the body and in the purge record.
    ChatMessage purged = make(&lin, t + 71min, ChatMessageKind::file, boost::json::object{{"fileName", "旧报价.pdf"}});
    purged.attachmentPurged = PurgedAttachmentInfo{QStringLiteral("old"), QStringLiteral("旧报价.pdf")};
    rows << purged;
    // 49 minutes after the previous message, a clear gap before the unread part.
    rows << text(zhou, t + 2h, "新的排班表已经发到群里");
    rows << text(zhou, t + 2h + 1min, "请在今天之内确认");
    ChatMessage failed = text(me, t + 2h + 2min, "收到，马上确认");
    failed.failed = true;
    failed.pendingKey = QStringLiteral("pending-demo");
    // A message that was not delivered goes by its pending key, so the "demo-" id from make is
    // replaced. It keeps its seq.
    failed.id = QStringLiteral("pending-demo");
    rows << failed;

    Conversation hall;
    // Must equal the conversationId that make gives each message.
    hall.id = QStringLiteral("hall-demo");
    hall.kind = ConversationKind::orvane;
    hall.orvane = ConversationOrvane{QStringLiteral("space-demo"), QStringLiteral("晨星"), std::nullopt};
    hall.canSend = true;
    model->setMyUserId(me.id);
    model->syncMessages(hall, rows, false, seq);
    // Of the 18 rows, the third from the end has seq 16, so the unread part begins with the
    // message about the new schedule.
    model->setFirstUnreadSeq(rows[rows.size() - 3].seq);
    // The cast stores the model as a QObject pointer, a type that QML can read from a QVariant.
    return {{QStringLiteral("rowModel"), QVariant::fromValue(static_cast<QObject *>(model.get()))}};
}

} // namespace orvane::screenshots

// The demo conversations of the development service: the demo space's hall
// with a long history of every message kind, and a direct chat.
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QHash>
#include <QtEndian>
#include <cmath>

namespace orvane::test {

namespace {

// How many of the newest hall messages stay unread for the space's creator; subtracted from the
// hall's last sequence number once the history is written.
constexpr int kHallUnread = 15;
// The history repeats in blocks of this many messages: each block has its
// album of three photos and its recalled messages at the same places.
constexpr int kHallBlock = 300;
// The pictures and recordings of a long hall past its first block come from
// a few shared ones (each picture is most of a megabyte).
constexpr int kLongHallHues = 8;

// A mono 16-bit PCM WAV of a soft two-tone chime, `ms` long.
QByteArray demoWav(int ms, int hue)
{
    // At 8000 samples a second and two bytes a sample, 1500 ms gives 12000 samples and 24000
    // bytes. The product is computed in int, so ms has to stay under about 268000.
    constexpr int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    // The remainder is taken first, so hue picks one of seven base tones from 330 to 570 Hz: hue 3
    // gives 450 Hz, with the second tone a fifth above at 675 Hz.
    const double f1 = 330.0 + hue % 7 * 40.0;
    const double f2 = f1 * 1.5;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // Ramps the volume over the first and last 50 ms (t * 20 reaches 1 at 0.05 s), so the
        // chime starts and ends without a click.
        const double fade = std::min(1.0, std::min(t * 20.0, (double(samples - i) / rate) * 20.0));
        // The two sines add up to at most 1.5, so the sample peaks at 0.35 * 1.5 * 20000 = 10500,
        // well inside qint16.
        const double v = fade * 0.35 * (std::sin(2 * M_PI * f1 * t) + 0.5 * std::sin(2 * M_PI * f2 * t));
        qToLittleEndian<qint16>(qint16(std::lround(v * 20000.0)), pcm.data() + i * 2);
    }
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size leaves out the first eight bytes of the 44-byte header, hence 36 plus the
    // samples.
    u32(quint32(36 + pcm.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. These follow from mono
    // 16-bit and must change together with the sample format above.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(pcm.size()));
    out.append(pcm);
    return out;
}

// Texts the hall cycles through, several with Markdown to render. The first one sent that starts
// with "**" becomes the pinned announcement, so keep such an entry in the list.
const char *const kLines[] = {
    "早上好，今天的站会十点开始。",
    "**本周重点**：\n1. 官网上线\n2. 季度复盘材料\n3. 新成员入职安排",
    "域名证书我昨晚已经续上了，有效期到明年。",
    "收到 👍",
    "验收清单在这里：`docs/checklist.md`，按顺序来就行。",
    "有没有人能帮忙看下首页在窄屏上的排版？",
    "> 先把数据口径确定下来，再汇总。\n\n同意，这一步最容易出错。",
    "午饭大家想吃什么？",
    "我这边的条目都确认完了，证据照片也传了。",
    "下午两点和客户开会，记得带上周报。",
    "~~周三~~ 改到周四交付，别记错了。",
    "参考资料：https://example.com/guide",
    "辛苦啦，今天效率很高 🎉",
    "复盘会的议题我先列了三个，大家补充：\n- 延期原因\n- 沟通成本\n- 下一步计划",
    "这个问题我来跟进，明天给结论。",
    "测试环境刚重启过，现在可以用了。",
    "谁有空帮我 review 一下文案？",
    "会议纪要已经同步到共享文件。",
    "明白，我调整一下排期。",
    "好的，没问题。",
};

// The speakers alternate by position: even entries are sent by lin, odd ones by the space's
// creator. Inserting a single line would swap everyone after it.
const char *const kDirectLines[] = {
    "在吗？想跟你确认一下官网验收的事。",
    "在的，你说。",
    "页面验收那一条，你那边还有问题吗？",
    "没有了，我下午就确认。",
    "太好了，谢谢！",
    "对了，周五的复盘会你能来吗？",
    "可以，我会准时到。",
    "那我把材料先发你。",
    "好，收到后我看一下。",
    "材料我放在共享文件里了。",
    "看到了，写得很清楚。",
    "晚上有空一起吃饭吗？",
};

} // namespace

// Returns how long after the first message each message was written, starting at zero and never
// going backwards. seedDemoChat anchors the last offset near the present and counts back from it.
std::vector<Clock::TimePoint::duration> demoHallPace(int messages)
{
    using std::chrono::duration_cast;
    using std::chrono::minutes;
    using std::chrono::seconds;
    std::vector<Clock::TimePoint::duration> out;
    // A negative count would turn into a huge unsigned size here, so it is clamped; the loops
    // below then simply return an empty list.
    out.reserve(std::max(0, messages));
    Clock::TimePoint::duration at{};
    if (messages <= kDemoHallMessages) {
        // Three days, evenly.
        const auto step = (std::chrono::hours(72) - minutes(3)) / kDemoHallMessages;
        // The step is fixed by kDemoHallMessages and not by the count asked for, so a shorter hall
        // covers less time at the same pace.
        for (int i = 0; i < messages; ++i)
            out.push_back(duration_cast<Clock::TimePoint::duration>(step * i));
        return out;
    }
    // A long hall talks as people do: a burst of 4 to 12 messages some 20 s
    // to 2 min apart, then a pause of 8 min to 3 h.
    int burst = 0;
    // Messages still to come in the current burst. Zero at the top of the loop means the message
    // opens a new burst.
    int left = 0;
    for (int i = 0; i < messages; ++i) {
        // The gap is chosen before the burst is refilled below; the other way round, left would
        // not be zero here and the pauses would vanish. The first burst has 4 + 5 % 9 = 9
        // messages, so message 9 follows a pause of 8 + 7919 % 173 = 142 minutes.
        if (i > 0) {
            if (left == 0)
                at += duration_cast<Clock::TimePoint::duration>(minutes(8 + (burst * 7919) % 173));
            else
                at += duration_cast<Clock::TimePoint::duration>(seconds(20 + (i * 37) % 100));
        }
        if (left == 0) {
            ++burst;
            left = 4 + (burst * 5) % 9;
        }
        --left;
        out.push_back(at);
    }
    return out;
}

// Rewrites the space's hall and fills a direct chat between its creator and lin. The lin and zhou
// accounts and a space they share must exist already, otherwise it returns without writing
// anything. Everything derives from the message index, so equal arguments on equal data give the
// same sequence of kinds and speakers.
void seedDemoChat(FakeService &service, int hallMessages)
{
    hallMessages = std::max(0, hallMessages);
    FakeStore &store = service.store();
    FakeChat &chat = fakeChat(service);
    FakeAttachments &files = fakeAttachments(service);
    FakeAccount *lin = service.accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    FakeAccount *zhou = service.accounts().findByEmail(QStringLiteral("zhou@orvane.test"));
    if (!lin || !zhou)
        return;
    FakeSpace *space = nullptr;
    // There is no early exit, so if the two share several spaces the last one listed is used.
    for (FakeSpace *s : store.spacesOf(lin->id)) {
        if (s->member(zhou->id))
            space = s;
    }
    if (!space)
        return;
    const QString spaceId = space->id;
    const QString ownerId = space->creatorUserId;
    const QString bot = space->defaultBotUserId.value_or(QString());
    // The order matters, as speakers are picked by index below. The bot joins as a fourth speaker
    // when the space has a default one.
    QStringList authors{ownerId, lin->id, zhou->id};
    if (!bot.isEmpty())
        authors.append(bot);

    // The hall's history is written here from its start (publishing the demo
    // tasks wrote their own lines already: they are placed along the history).
    FakeConversation &hall = chat.hallOf(spaceId);
    // Messages, pins and the sequence counter are reset together, because the read marks at the
    // end are computed from lastSeq.
    hall.messages.clear();
    hall.pins.clear();
    hall.lastSeq = 0;

    // Holds pointers into the store, so no task may be added or removed while the hall is being
    // written. Deleted tasks are left out, while cancelled ones still count.
    QList<const FakeTask *> published;
    for (const FakeTask &t : store.tasks()) {
        if (t.orvaneId == spaceId && !t.deletedAt)
            published.append(&t);
    }
    const Clock::TimePoint now = Clock::instance().now();
    // When each message was written, from the first: the newest a few minutes old.
    const std::vector<Clock::TimePoint::duration> sinceFirst = demoHallPace(hallMessages);
    // Puts the newest message exactly three minutes before now. An empty hall has no last offset,
    // and back() on an empty vector is undefined.
    const Clock::TimePoint start =
        now - std::chrono::minutes(3) - (sinceFirst.empty() ? Clock::TimePoint::duration() : sinceFirst.back());
    // Made once and shared by every message that shows the same picture or recording.
    QHash<QString, QByteArray> made;
    // The key has to name everything the bytes depend on, such as size and tone, or two different
    // pictures would share one entry. The result is returned by value, which for QByteArray shares
    // the data and stays valid when the hash grows.
    const auto once = [&made](const QString &key, const auto &make) {
        auto it = made.constFind(key);
        if (it == made.constEnd())
            it = made.insert(key, make());
        return *it;
    };

    // The same threshold as in demoHallPace, so bursts and runs of one speaker begin together.
    const bool longHall = hallMessages > kDemoHallMessages;
    int turn = 0;
    int line = 0;
    int hue = 0;
    QString announcement;
    QString lastText;
    for (int i = 0; i < hallMessages; ++i) {
        FakeChatDraft d;
        const int inBlock = i % kHallBlock;
        const int block = i / kHallBlock;
        d.createdAt = start + sinceFirst[i];
        // A long hall has people say one to three things in a row.
        if (longHall && i > 0 && (i * 5) % 7 < 3)
            ++turn;
        const int n = int(authors.size());
        // In a long hall every turn steps back one author: with four, 0, 3, 2, 1. Turns change
        // where i % 7 is 0, 3 or 6, giving runs of three, three and one. In a short hall i = 4 and
        // i = 5 both give author 0 of four, so repeats occur there too.
        const QString author = authors.at(longHall ? turn * (n - 1) % n : (i * 7 + i / 5) % n);
        std::optional<QString> sender = author;
        const int slot = i % 30;
        // Tested first because the album must stay whole: message 450 is at place 150 of its block
        // but also has 450 % 55 = 10, and would otherwise become a task line.
        if (inBlock == 150 || inBlock == 151 || inBlock == 152) {
            // An album of three photos from one sender.
            const int tone = 40 + inBlock;
            const FakeAttachment &a = files.add(
                spaceId, QStringLiteral("现场照片-%1.png").arg(inBlock - 149), QStringLiteral("image/png"),
                once(QStringLiteral("album-%1").arg(tone), [tone] { return demoPng(640, 480, tone); }), lin->id,
                once(QStringLiteral("album-thumb-%1").arg(tone), [tone] { return demoPng(160, 120, tone); }));
            d.kind = QStringLiteral("IMAGE");
            d.attachmentId = a.id;
            d.body["attachmentId"] = a.id.toStdString();
            // The pictures are the same in every block, but the group id carries the block number,
            // so the albums of different blocks stay apart.
            d.body["groupId"] = QStringLiteral("gdemoalbum%1").arg(block + 1, 22, 10, QLatin1Char('0')).toStdString();
            sender = lin->id;
        } else if (i >= 10 && i % 55 == 10 && !published.isEmpty()) {
            const FakeTask *task = published.at((i / 55) % published.size());
            d.kind = QStringLiteral("SYSTEM");
            d.body["event"] = "TASK_PUBLISHED";
            d.body["taskId"] = task->id.toStdString();
            d.body["title"] = task->title.toStdString();
            d.body["priority"] = task->priority.toStdString();
            d.body["orvaneId"] = spaceId.toStdString();
            d.body["orvaneName"] = space->name.toStdString();
            sender = task->createdBy;
        } else if (slot == 4 || slot == 19) {
            // 47 and 256 have no common factor, so the tone runs through all 256 values before
            // repeating. Past the first block it is reduced to eight: 47 becomes 47 % 8 * 32 =
            // 224.
            hue = (hue + 47) & 0xFF;
            const bool tall = slot == 19;
            const int tone = block == 0 ? hue : hue % kLongHallHues * (256 / kLongHallHues);
            const int w = tall ? 360 : 640;
            const int h = tall ? 640 : 400;
            const QString key = QStringLiteral("%1x%2-%3").arg(w).arg(h).arg(tone);
            const FakeAttachment &a =
                files.add(spaceId, QStringLiteral("截图-%1.png").arg(i), QStringLiteral("image/png"),
                          once(key, [=] { return demoPng(w, h, tone); }), author,
                          once(key + QStringLiteral("-thumb"), [=] { return demoPng(w / 4, h / 4, tone); }));
            d.kind = QStringLiteral("IMAGE");
            d.attachmentId = a.id;
            d.body["attachmentId"] = a.id.toStdString();
        } else if (slot == 9) {
            // PDF and CSV alternate: message 9 is a PDF, 39 a CSV. The PDF text contains the
            // index, so it is made anew and not shared.
            const bool pdf = (i / 30) % 2 == 0;
            const FakeAttachment &a =
                pdf ? files.add(spaceId, QStringLiteral("周报-第%1周.pdf").arg(i / 30 + 1),
                                QStringLiteral("application/pdf"),
                                demoPdf("Orvane weekly report " + QByteArray::number(i)), author)
                    : files.add(spaceId, QStringLiteral("排班表-%1.csv").arg(i / 30 + 1), QStringLiteral("text/csv"),
                                QStringLiteral("日期,值班人\n周一,林小满\n周二,周一舟\n").toUtf8(), author);
            d.kind = QStringLiteral("FILE");
            d.attachmentId = a.id;
            d.body["attachmentId"] = a.id.toStdString();
            d.body["fileName"] = a.fileName.toStdString();
        } else if (slot == 14 && author != bot) {
            // Message 14 lasts 1500 + 4 * 900 = 5100 ms with tone 0. The same ms makes the
            // recording and fills durationMs, so the two agree.
            const int ms = 1500 + (i % 5) * 900;
            const int tone = i % 7;
            const FakeAttachment &a = files.add(
                spaceId, QStringLiteral("语音-%1.wav").arg(i), QStringLiteral("audio/wav"),
                once(QStringLiteral("wav-%1-%2").arg(ms).arg(tone), [=] { return demoWav(ms, tone); }), author);
            d.kind = QStringLiteral("VOICE");
            d.attachmentId = a.id;
            d.body["attachmentId"] = a.id.toStdString();
            d.body["durationMs"] = ms;
        } else if (slot == 7 || slot == 23) {
            static const char *const stickers[] = {"e:thumbs_up", "happy", "e:party_popper", "thanks",
                                                   "e:joy",       "ok",    "e:rocket",       "cheer"};
            d.kind = QStringLiteral("STICKER");
            d.body["sticker"] = stickers[(i / 7) % std::size(stickers)];
        } else if (slot == 27 && !published.isEmpty()) {
            const FakeTask *task = published.at((i / 30) % published.size());
            d.kind = QStringLiteral("TASK_CARD");
            d.body["taskId"] = task->id.toStdString();
            d.body["title"] = task->title.toStdString();
            d.body["priority"] = task->priority.toStdString();
            d.body["orvaneId"] = spaceId.toStdString();
            d.body["orvaneName"] = space->name.toStdString();
        } else {
            // line advances on text messages alone, so the texts keep their order whatever other
            // kinds come between.
            QString text = QString::fromUtf8(kLines[line++ % std::size(kLines)]);
            // Now and then someone calls on the demo account, or on everyone.
            if (i % 37 == 5 && author != ownerId) {
                // The visible name and the id in mentions are set together. With four authors in a
                // short hall, message 42 is such a call, written by zhou.
                text = QStringLiteral("@%1 %2").arg(store.displayNameOf(ownerId), text);
                d.mentions = {ownerId};
            } else if (i % 97 == 50) {
                text = QStringLiteral("@所有人 ") + text;
                d.mentionAll = true;
            }
            d.kind = QStringLiteral("TEXT");
            d.body["text"] = text.toStdString();
        }
        // Replies to the text just before, every so often.
        if (d.kind == QLatin1String("TEXT") && i % 12 == 6 && !lastText.isEmpty())
            d.replyToId = lastText;
        // The draft is moved away here, so the steps below read the stored message. What must
        // outlast this round is kept as an id, not as a reference.
        FakeChatMessage &m = chat.append(hall, sender, std::move(d), false);
        if (m.kind == QLatin1String("TEXT")) {
            lastText = m.id;
            if (announcement.isEmpty() && m.body.at("text").as_string().starts_with("**"))
                announcement = m.id;
        }
        // Message 3 gets both reactions, message 11 just the thumbs up.
        if (i % 8 == 3 && m.kind != QLatin1String("SYSTEM")) {
            m.reactions.append({QStringLiteral("e:thumbs_up"), {lin->id, zhou->id}});
            if (i % 16 == 3)
                m.reactions.append({QStringLiteral("love"), {ownerId}});
        }
        // The kind is checked because a later block can have a task line at this place, as message
        // 2760 does (2760 % 55 = 10). Recalling goes last, since the steps above still read the
        // message's kind and body.
        if ((inBlock == 60 || inBlock == 201 || inBlock == 246) && m.kind == QLatin1String("TEXT") && m.senderId)
            chat.recall(hall, m, *m.senderId);
    }
    // The announcement is normally message 1, which takes the second text; a hall of one message
    // has nothing to pin.
    if (!announcement.isEmpty())
        hall.pins.append({announcement, ownerId, start + std::chrono::hours(1)});
    // What the demo account has read: all but the last few.
    hall.lastReadSeq.insert(ownerId, std::max<qint64>(0, hall.lastSeq - kHallUnread));
    // lin has read everything and zhou is up to 40 behind, so the members' read marks differ. The
    // clamp keeps a short hall from getting a negative mark.
    hall.lastReadSeq.insert(lin->id, hall.lastSeq);
    hall.lastReadSeq.insert(zhou->id, std::max<qint64>(0, hall.lastSeq - 40));

    // A direct chat with the second demo member, the last messages unread.
    FakeConversation &direct = chat.directBetween(ownerId, lin->id);
    direct.createdAt = now - std::chrono::hours(26);
    const int directCount = int(std::size(kDirectLines));
    for (int i = 0; i < directCount; ++i) {
        FakeChatDraft d;
        // The lines are 95 minutes apart, so the twelfth falls about six and a half hours ago,
        // before the photo of twenty minutes ago. Adding many lines would break that order.
        d.createdAt = now - std::chrono::hours(24) + std::chrono::minutes(95) * i;
        d.body["text"] = kDirectLines[i];
        chat.append(direct, i % 2 == 0 ? lin->id : ownerId, std::move(d), false);
    }
    // The photo is filed under the direct chat's own scope, not under the space as the hall's
    // files are.
    const FakeAttachment &photo =
        files.add(chat.scopeOf(direct), QStringLiteral("晚餐地点.png"), QStringLiteral("image/png"),
                  demoPng(480, 360, 200), lin->id, demoPng(120, 90, 200));
    FakeChatDraft picture;
    picture.kind = QStringLiteral("IMAGE");
    picture.attachmentId = photo.id;
    picture.body["attachmentId"] = photo.id.toStdString();
    picture.createdAt = now - std::chrono::minutes(20);
    chat.append(direct, lin->id, std::move(picture), false);
    // Leaves the last text line and the photo beyond the creator's read mark.
    direct.lastReadSeq.insert(ownerId, direct.lastSeq - 2);
}

} // namespace orvane::test

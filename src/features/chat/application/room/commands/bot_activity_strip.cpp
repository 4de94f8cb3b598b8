/*
 * Turns a conversation's on-device reply streams and its reported bot activities into the one line
 * shown above the composer, and lists the composer's tray buttons. The controller keeps the latest
 * copy of both sources; a change in either replaces its copy and goes through publish, which
 * rebuilds the whole view with botActivityStripView and sets the state if it differs. Streams take
 * precedence over activities, and stop acts on streams alone.
 */
#include "features/chat/application/room/commands/bot_activity_strip.h"

#include "features/chat/application/bot_activities.h"

#include <QPointer>

namespace orvane::chat {

QString streamingReplyTail(const QString &text, qsizetype limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= limit)
        return trimmed;
    // With 300 characters and a limit of 240 the tail starts at 60. If that unit is the second
    // half of a surrogate pair the start moves to 61, dropping the half character, so the tail
    // holds 239 units.
    qsizetype from = trimmed.size() - limit;
    if (trimmed[from].isLowSurrogate())
        ++from;
    return QStringLiteral("…") + trimmed.mid(from);
}

BotActivityStripView botActivityStripView(const QList<LocalDirectStream> &streams,
                                          const QList<RealtimeBotActivityEvent> &activities)
{
    BotActivityStripView view;
    if (streams.isEmpty() && activities.isEmpty())
        return view;
    view.shown = true;
    if (!streams.isEmpty()) {
        const LocalDirectStream *shown = &streams.first();
        // The first failed stream wins over the order of the list, so a failure is not hidden
        // behind a reply that is still running.
        for (const LocalDirectStream &s : streams) {
            if (s.error) {
                shown = &s;
                break;
            }
        }
        if (shown->error) {
            view.failed = true;
            view.glyph = QStringLiteral("error");
            view.text = shown->botName + QStringLiteral(" 回复失败：") + shown->error->trimmed();
        } else if (shown->phase == QLatin1String("compacting")) {
            view.glyph = QStringLiteral("compress");
            view.text = shown->botName + QStringLiteral(" 正在整理记忆…");
        } else {
            view.glyph = QStringLiteral("sparkle");
            view.text = shown->botName +
                        (shown->text.trimmed().isEmpty() ? QStringLiteral(" 正在思考…") : QStringLiteral(" 正在回复…"));
            view.preview = streamingReplyTail(shown->text);
            if (!view.preview.isEmpty())
                view.previewName = shown->botName;
        }
        // A failed stream has nothing left to stop, so the same control reads as a dismissal.
        view.stopLabel = view.failed ? QStringLiteral("关闭") : QStringLiteral("停止");
    } else {
        const RealtimeBotActivityEvent &a = activities.first();
        view.text = a.displayLabel();
        if (a.phase == QLatin1String("searching"))
            view.glyph = QStringLiteral("globe");
        else if (a.phase == QLatin1String("sandbox"))
            view.glyph = QStringLiteral("chip");
        else if (a.phase == QLatin1String("tool"))
            view.glyph = QStringLiteral("tune");
        else
            view.glyph = QStringLiteral("sparkle");
    }
    // Both sources count even though one entry is described: two streams and one activity give 3.
    // A failure text stays without the count.
    const qsizetype busy = streams.size() + activities.size();
    if (busy > 1 && !view.failed)
        view.text += QStringLiteral("（共 ") + QString::number(busy) + QStringLiteral(" 个 Bot 处理中）");
    return view;
}

QList<ChatTrayItem> composerTrayItems(bool isHall)
{
    QList<ChatTrayItem> items{
        {QStringLiteral("task"), QStringLiteral("引用任务"), QStringLiteral("tag"), QStringLiteral("accent")},
        {QStringLiteral("directTask"), QStringLiteral("发任务"), QStringLiteral("add-task"), QStringLiteral("violet")},
        {QStringLiteral("sticker"), QStringLiteral("表情"), QStringLiteral("emoji"), QStringLiteral("warning")},
        {QStringLiteral("image"), QStringLiteral("图片"), QStringLiteral("image"), QStringLiteral("success")},
        {QStringLiteral("file"), QStringLiteral("文件"), QStringLiteral("file"), QStringLiteral("violet")},
    };
    // Index 1 is the "directTask" entry of the list above, so reordering that list means changing
    // this index too.
    if (isHall)
        items.removeAt(1);
    return items;
}

QVariantList ChatTrayCatalog::items(bool isHall) const
{
    QVariantList out;
    for (const ChatTrayItem &item : composerTrayItems(isHall))
        out.append(QVariant::fromValue(item));
    return out;
}

BotActivityStripController::BotActivityStripController()
{
    connect(this, &NotifierObject::changed, this, &BotActivityStripController::viewChanged);
}

BotActivityStripState BotActivityStripController::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    m_device = ref.watch(bots::botDeviceSessionsProvider);
    // Connected before the streams are read. The signal carries a conversation id, and onStreams
    // drops those of other conversations.
    connect(m_device.get(), &bots::BotDeviceSessions::streamsChanged, this, &BotActivityStripController::onStreams);
    m_streams = m_device->streams(conversationId);
    m_activities = ref.read(conversationBotActivitiesProvider(conversationId)).items;
    // The listener holds a guarded pointer, so a report arriving after the controller is gone does
    // nothing.
    QPointer<BotActivityStripController> self(this);
    ref.listen(conversationBotActivitiesProvider(conversationId), [self](const BotActivities &activities) {
        if (!self)
            return;
        self->m_activities = activities.items;
        self->publish();
    });
    return BotActivityStripState{botActivityStripView(m_streams, m_activities)};
}

void BotActivityStripController::onStreams(const QString &conversationId)
{
    if (conversationId != m_conversationId || !m_device)
        return;
    m_streams = m_device->streams(conversationId);
    publish();
}

void BotActivityStripController::stop()
{
    // Reported activities alone cannot be ended from here; without an on-device stream the call
    // does nothing.
    if (m_streams.isEmpty() || !m_device)
        return;
    m_device->stop(m_conversationId);
}

void BotActivityStripController::publish()
{
    if (!mounted())
        return;
    BotActivityStripState next{botActivityStripView(m_streams, m_activities)};
    // An unchanged view sets no state, so updates that alter nothing visible do not wake the
    // strip.
    if (next == state())
        return;
    setState(std::move(next));
}

} // namespace orvane::chat

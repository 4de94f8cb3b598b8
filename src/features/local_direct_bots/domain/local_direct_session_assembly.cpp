/*
 * Turns stored messages into what a model is sent. The trimming cuts a history to a budget from
 * its newest end, and the normalising merges neighbours of one role so that roles alternate. A
 * session's list is its summary, its turns and the new message, in that order, with the
 * normalising as the last step.
 */
#include "features/local_direct_bots/domain/local_direct_session_assembly.h"

namespace orvane::localdirect {

QList<LocalDirectMessage> trimHistoryForContext(const QList<LocalDirectMessage> &messages, int maxMessages,
                                                qsizetype maxChars)
{
    QList<const LocalDirectMessage *> usable;
    for (const LocalDirectMessage &m : messages) {
        if (!m.isError && (!m.content.trimmed().isEmpty() || !m.images.isEmpty()))
            usable.append(&m);
    }
    if (usable.isEmpty())
        return {};
    // The newest usable message is taken whatever its length. Going back, the first one that
    // doesn't fit ends the walk, so the result has no gap: with a limit of 48000 and sizes 10000,
    // 30000 and 20000, the sum of 50000 is too much and only the last stays.
    qsizetype first = usable.size() - 1;
    qsizetype chars = usable.last()->content.size();
    int taken = 1;
    for (qsizetype i = usable.size() - 2; i >= 0; --i) {
        const qsizetype next = chars + usable[i]->content.size();
        if (taken >= maxMessages || next > maxChars)
            break;
        chars = next;
        ++taken;
        first = i;
    }
    QList<LocalDirectMessage> out;
    out.reserve(usable.size() - first);
    for (qsizetype i = first; i < usable.size(); ++i)
        out.append(*usable[i]);
    return out;
}

QList<LocalDirectMessage> normalizeMessagesForLlm(const QList<LocalDirectMessage> &messages)
{
    QList<LocalDirectMessage> out;
    bool started = false;
    for (const LocalDirectMessage &m : messages) {
        if (!started) {
            if (m.role != QLatin1String("user"))
                continue;
            started = true;
        }
        LocalDirectMessage n = m;
        n.role = m.isAssistant() ? QStringLiteral("assistant") : QStringLiteral("user");
        n.content = m.content.trimmed();
        // Blank messages go before roles are compared, so two user messages with a blank assistant
        // message between them are merged.
        if (n.content.isEmpty() && n.images.isEmpty())
            continue;
        if (out.isEmpty() || out.last().role != n.role) {
            out.append(std::move(n));
            continue;
        }
        // The merged message keeps the id and time of the first one; texts are joined by a blank
        // line and images are appended in order.
        LocalDirectMessage &last = out.last();
        if (last.content.isEmpty())
            last.content = n.content;
        else if (!n.content.isEmpty())
            last.content = last.content + QStringLiteral("\n\n") + n.content;
        if (!n.reasoning.isEmpty())
            last.reasoning = n.reasoning;
        if (n.reasoningSignature)
            last.reasoningSignature = n.reasoningSignature;
        last.images.append(n.images);
    }
    return out;
}

// Uses only the bot's name and persona, so anything that changes per turn has to travel in the
// messages instead.
QString buildStableSystemPrompt(const LocalDirectBot &bot)
{
    const QString identity = QStringLiteral("你在岚驿大厅以「") + bot.name +
                             QStringLiteral("」的身份回复。每条触发消息以 <current_trigger> "
                                            "标注了真实触发者、时间、消息类型与引用内容，请直接、自然、聚焦地回应当前触"
                                            "发消息，严禁将系统结构标签原样复述给用户。");
    const QString persona = bot.personaPrompt.trimmed();
    return persona.isEmpty() ? identity : persona + QStringLiteral("\n\n") + identity;
}

QList<LocalDirectMessage> assembleSessionMessages(const LocalDirectSessionRecord &session,
                                                  const LocalDirectMessage &newMessage)
{
    QList<LocalDirectMessage> list;
    list.reserve(session.turns.size() + 3);
    const QString summary = session.summaryAnchor.value_or(QString()).trimmed();
    if (!summary.isEmpty()) {
        LocalDirectMessage u;
        u.id = QStringLiteral("summary-anchor-u");
        u.role = QStringLiteral("user");
        u.content = QStringLiteral("<memory_summary>\n") + summary + QStringLiteral("\n</memory_summary>");
        u.createdAt = session.updatedAt;
        // This reply completes the summary's exchange. Without it the normalising would merge the
        // summary into a user turn that follows.
        LocalDirectMessage a;
        a.id = QStringLiteral("summary-anchor-a");
        a.role = QStringLiteral("assistant");
        a.content = QStringLiteral("已记住以上历史对话摘要，请继续。");
        a.createdAt = session.updatedAt;
        list.append(u);
        list.append(a);
    }
    list.append(session.turns);
    list.append(newMessage);
    return normalizeMessagesForLlm(list);
}

} // namespace orvane::localdirect

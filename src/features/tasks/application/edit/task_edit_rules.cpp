/*
 * Stateless checks and text helpers that work only on the values passed in, so they can be called
 * in any order. Typed titles and texts are trimmed before they are compared, measured or stored,
 * so blanks around them count neither as a change nor towards a length limit. The checks that can
 * refuse return the message to show, and nullopt means accepted.
 */
#include "features/tasks/application/edit/task_edit_rules.h"

namespace orvane {

bool canEditTaskHeader(const TaskSnapshot &task)
{
    // The right matters too: without it the fields would take text the service can only refuse.
    return task.lifecycleStatus == QLatin1String("PUBLISHED") && task.executionStatus != ExecutionStatus::completed &&
           task.capabilities.canEditTask;
}

bool assigneesDirty(const TaskSnapshot &task, const QStringList &selected)
{
    if (!task.capabilities.canChangeAssignees)
        return false;
    QSet<QString> server;
    for (const AssigneeView &a : task.assignees)
        server.insert(a.id);
    // Compared as sets, so picking the same people in another order, or one of them twice, is not
    // a change.
    const QSet<QString> chosen(selected.begin(), selected.end());
    return chosen != server;
}

bool headerDirty(const TaskSnapshot &task, const QString &title, const QString &description,
                 const QStringList &selected)
{
    return title.trimmed() != task.title || description.trimmed() != task.description || assigneesDirty(task, selected);
}

std::optional<QString> headerTitleError(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("任务标题不能为空。");
    // size() counts UTF-16 units after trimming: 120 pass, 121 are refused, and an emoji outside
    // the basic plane takes two.
    if (trimmed.size() > 120)
        return QStringLiteral("任务标题不能超过 120 字。");
    return std::nullopt;
}

std::optional<QString> contentError(const QString &text, bool attachmentsBusy)
{
    // Checked before the text, so a pending attachment is reported even when the content is empty
    // too.
    if (attachmentsBusy)
        return QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。");
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("内容不能为空。");
    if (trimmed.size() > 4000)
        return QStringLiteral("内容不能超过 4000 字。");
    return std::nullopt;
}

TaskContent editedContent(const QString &title, const QString &text, const QStringList &attachmentIds)
{
    TaskContent content;
    const QString t = title.trimmed();
    if (!t.isEmpty())
        content.title = t;
    content.text = text.trimmed();
    content.attachments = attachmentIds;
    return content;
}

bool sameContent(const TaskContent &stored, const TaskContent &next)
{
    const QString storedTitle = stored.title ? stored.title->trimmed() : QString();
    const QString nextTitle = next.title ? next.title->trimmed() : QString();
    return storedTitle == nextTitle && stored.text.trimmed() == next.text.trimmed() &&
           stored.attachments == next.attachments;
}

std::optional<QString> confirmationsNote(int n)
{
    if (n <= 0)
        return std::nullopt;
    return QStringLiteral("当前有 %1 条确认，保存后将失效并需重新确认。").arg(n);
}

QString stepLabel(const TaskContent &content)
{
    const QString summary = content.summary();
    // A 12-unit summary is shown whole; one of 13 keeps its first 12 and gains the ellipsis.
    return summary.size() > 12 ? summary.left(12) + QStringLiteral("…") : summary;
}

bool dependenciesDiffer(const QStringList &now, const QStringList &want)
{
    // With equal sizes, one missing id is enough to tell the sets apart, provided neither list
    // repeats an id; order is ignored.
    if (now.size() != want.size())
        return true;
    for (const QString &id : want) {
        if (!now.contains(id))
            return true;
    }
    return false;
}

} // namespace orvane

/*
 * Orders, filters and labels lists of spaces, and checks the texts typed into the name and invite
 * forms. The two list functions share currentFirst for their order, and the form checks hand back
 * error texts instead of throwing. No state is kept between calls apart from one compiled pattern
 * that never changes.
 */
#include "features/orvanes/application/list/orvane_list_rules.h"

#include <QRegularExpression>

namespace orvane::orvanes {

namespace {

// Without a current id, or with one that is not in the list, the order stays as given. Otherwise
// the first match goes to the front and the second pass skips every entry with that id, so the
// space is not shown twice.
QList<OrvaneSummary> currentFirst(const QList<OrvaneSummary> &list, const std::optional<QString> &currentId)
{
    QList<OrvaneSummary> out;
    out.reserve(list.size());
    if (currentId) {
        for (const OrvaneSummary &s : list)
            if (s.id == *currentId) {
                out.append(s);
                break;
            }
    }
    for (const OrvaneSummary &s : list)
        if (!currentId || s.id != *currentId)
            out.append(s);
    return out;
}

} // namespace

QList<OrvaneSummary> previewOrvanes(const QList<OrvaneSummary> &list, const std::optional<QString> &currentId)
{
    if (list.size() <= 4)
        return list;
    return currentFirst(list, currentId).first(3);
}

QString normalizedOrvaneQuery(const QString &text)
{
    return text.trimmed().toLower();
}

QList<OrvaneSummary> allOrvanesShown(const QList<OrvaneSummary> &list, const std::optional<QString> &currentId,
                                     const QString &query)
{
    QList<OrvaneSummary> ordered = currentFirst(list, currentId);
    if (query.isEmpty())
        return ordered;
    // The query has to be lower-cased already: only the name and the label are lowered here, so
    // "Ab" would match nothing.
    QList<OrvaneSummary> out;
    for (const OrvaneSummary &s : ordered)
        if (s.name.toLower().contains(query) || orvaneRoleLabel(s.role).toLower().contains(query))
            out.append(s);
    return out;
}

// Four spaces give the plain title and five give "我的岚驿（5）", the same limit from which
// previewOrvanes cuts its list.
QString orvanesHeader(qsizetype count)
{
    if (count < 5)
        return QStringLiteral("我的岚驿");
    return QStringLiteral("我的岚驿（%1）").arg(count);
}

QString orvaneMonogram(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("驿") : QString(name.front());
}

QString orvaneNameError(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QStringLiteral("岚驿名称不能为空。");
    if (name.size() > orvaneNameMaxLength)
        return QStringLiteral("岚驿名称不能超过 80 字。");
    return {};
}

JoinInput validateJoinInput(const QString &code, const QString &note)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{8}$"));
    JoinInput input;
    // " ab12cd34 " becomes "AB12CD34" and passes; the pattern itself accepts neither lower case
    // nor spaces.
    input.code = code.trimmed().toUpper();
    const QString trimmedNote = note.trimmed();
    if (!trimmedNote.isEmpty())
        input.note = trimmedNote;
    if (!pattern.match(input.code).hasMatch())
        input.codeError = QStringLiteral("邀请码应为 8 位大写字母或数字。");
    if (trimmedNote.size() > joinNoteMaxLength)
        input.noteError = QStringLiteral("申请说明不能超过 20 字。");
    return input;
}

} // namespace orvane::orvanes

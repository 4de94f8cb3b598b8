#pragma once

// The rules of the space list, the all-spaces page and the create and join
// forms, as plain functions.

#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::orvanes {

// The rows the list page shows: up to 4 spaces as given; from 5 on the
// current space first, then the others in order, cut to 3.
QList<OrvaneSummary> previewOrvanes(const QList<OrvaneSummary> &list, const std::optional<QString> &currentId);

// The all-spaces page: the current space first, then the rest in order,
// kept when the (already normalised) query is empty or found in the
// lower-cased name or role label.
QList<OrvaneSummary> allOrvanesShown(const QList<OrvaneSummary> &list, const std::optional<QString> &currentId,
                                     const QString &query);
QString normalizedOrvaneQuery(const QString &text);

// "我的岚驿", with the count from 5 spaces on.
QString orvanesHeader(qsizetype count);
// The first UTF-16 unit of the name, "驿" for an empty name.
QString orvaneMonogram(const QString &name);

// The name form: an error text, empty when the name may be sent.
QString orvaneNameError(const QString &text);

struct JoinInput {
    QString code;
    std::optional<QString> note;
    QString codeError;
    QString noteError;
    bool valid() const { return codeError.isEmpty() && noteError.isEmpty(); }
};
// The invite form: the code trimmed and upper-cased, the note trimmed (none
// when blank), and the errors of both fields at once.
JoinInput validateJoinInput(const QString &code, const QString &note);

inline constexpr qsizetype orvaneNameMaxLength = 80;
inline constexpr qsizetype joinNoteMaxLength = 20;

} // namespace orvane::orvanes

#pragma once

// One gate section of a blueprint shown read-only: its subtitle, its pill and
// for each item in a flow with an order the step it is and what it waits for.

#include "features/tasks/api/blueprint_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::blueprints {

struct SectionItemView {
    QString key;
    QString title; // trimmed, empty when blank
    QString text;
    QString stepNote; // empty: none
    QStringList attachmentIds;
    // The attachments the blueprint's index resolves, and how many it lacks.
    QList<AttachmentMeta> attachments;
    int missingAttachments = 0;
};

struct ItemSectionView {
    QString number;
    QString title;
    QString subtitle;
    QString pill;
    bool pillAccent = false;
    QString emptyText;
    // The attachment scope: the blueprint's space.
    QString scope;
    QList<SectionItemView> items;
};

// The label of a prerequisite: its trimmed title, else its text, cut to 12
// characters and "…".
QString dependencyLabel(const BlueprintItem &item);
// The note of `item` in its section (items of one kind, in order); none for a
// parallel flow or a final confirmation.
std::optional<QString> stepNote(const BlueprintItem &item, const QList<BlueprintItem> &section);
// The three sections of a blueprint: 前置条件, 执行条目, 最终确认.
QList<ItemSectionView> itemSections(const BlueprintView &blueprint);

} // namespace orvane::blueprints

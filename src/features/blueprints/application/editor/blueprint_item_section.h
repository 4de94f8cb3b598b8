#pragma once

// The items of one kind of a saved blueprint as a section shows them: the
// header's subtitle and pill, and per item its step note ("第 2 步 · 在「a」之后")
// and the attachments the blueprint's index resolves.

#include "features/tasks/api/blueprint_models.h"
#include "features/tasks/api/flow_model.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::blueprints {

struct BlueprintSectionItem {
    QString key;
    QString title; // trimmed; empty when none
    QString text;
    std::optional<QString> stepNote;
    QList<AttachmentMeta> attachments;
    int missingAttachments = 0;
};

struct BlueprintItemSection {
    QString title;
    ItemKind kind = ItemKind::action;
    ItemFlowMode mode = ItemFlowMode::parallel;
    QString subtitle; // "3 个条目 · 依次进行"
    QString pill;     // "3 条"
    bool pillAccent = false;
    QString emptyNote; // shown when the section has no item
    QList<BlueprintSectionItem> items;
};

// One section of the given kind, over the blueprint's items of that kind in order.
BlueprintItemSection blueprintItemSection(const BlueprintView &blueprint, ItemKind kind);
// The three sections, preconditions, actions and final confirmation.
QList<BlueprintItemSection> blueprintItemSections(const BlueprintView &blueprint);

} // namespace orvane::blueprints

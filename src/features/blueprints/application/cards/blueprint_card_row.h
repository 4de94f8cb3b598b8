#pragma once

#include "core/providers/list_model.h"
#include "features/tasks/api/blueprint_models.h"

#include <QString>
#include <vector>

namespace orvane::blueprints {

// What one blueprint card shows (the library's and the favourites' rows).
struct BlueprintCardRow {
    QString id;
    QString title;
    QString description;
    QString facts;
    bool favorite = false;
    bool canEdit = false;
    bool canDelete = false;
};

// The muted facts line: the space name (with a note on a deleted or left
// source), then "<n> 个条目".
QString blueprintFacts(const BlueprintSummary &summary);
BlueprintCardRow cardRowOf(const BlueprintSummary &summary);
// Roles: blueprintId, title, description, facts, favorite, canEdit, canDelete.
std::vector<KeyedListModel<BlueprintCardRow>::Role> cardRowRoles();

} // namespace orvane::blueprints

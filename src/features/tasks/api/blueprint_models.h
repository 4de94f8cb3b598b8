/*
 * Declares plain values in two groups that are kept apart. The read side is built by fromJson from
 * answers, while the draft and the two requests are filled by callers and turned into bodies by
 * toJson. To edit a blueprint, its items have to be carried over into drafts, since no conversion
 * is declared here.
 */
#pragma once

// Blueprints: reusable task templates of a space, as list rows and in full,
// and the bodies that create and update them.

#include "features/tasks/api/task_models.h"

namespace orvane {

struct BlueprintAuthor {
    QString displayName;

    static BlueprintAuthor fromJson(JsonObject object);
};

struct BlueprintSummary {
    QString id;
    QString orvaneId;
    QString title;
    QString description;
    qint64 currentVersion = 0;
    qint64 itemCount = 0;
    BlueprintAuthor author;
    bool isFavorite = false;
    bool canEdit = false;
    bool canDelete = false;
    // Stays unset when the answer has no name, which differs from an empty one.
    std::optional<QString> orvaneName;
    bool sourceAvailable = true;
    bool sourceDeleted = false;

    static BlueprintSummary fromJson(JsonObject object);
};

struct BlueprintItem {
    QString key;
    ItemKind kind = ItemKind::action;
    TaskContent content;
    QStringList dependsOn;

    static BlueprintItem fromJson(JsonObject object);
};

struct BlueprintView {
    QString id;
    QString orvaneId;
    QString title;
    QString description;
    qint64 currentVersion = 0;
    BlueprintAuthor author;
    QList<BlueprintItem> items;
    // Keyed by the ids that attachmentsFor looks up.
    QHash<QString, AttachmentMeta> attachments;
    Instant createdAt{};
    Instant updatedAt{};
    bool isFavorite = false;
    bool canEdit = false;
    bool canDelete = false;
    bool deleted = false;

    QList<AttachmentMeta> attachmentsFor(const QStringList &ids) const { return entriesFor(attachments, ids); }

    static BlueprintView fromJson(JsonObject object);
};

struct BlueprintItemDraft {
    ItemKind kind = ItemKind::action;
    TaskContent content;
    // Unset means that no key is sent for the item.
    std::optional<QString> key;
    QStringList dependsOn;

    boost::json::object toJson() const;
};

struct CreateBlueprintRequest {
    QString title;
    QString description;
    QList<BlueprintItemDraft> items;
    // When set, its id is added to the create body.
    std::optional<QString> copyFromBlueprintId;

    boost::json::object toJson() const;
};

struct UpdateBlueprintRequest {
    qint64 expectedVersion = 0;
    QString title;
    QString description;
    QList<BlueprintItemDraft> items;

    boost::json::object toJson() const;
};

} // namespace orvane

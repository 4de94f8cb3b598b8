/*
 * Translates blueprints between the service's JSON and the value types of the tasks feature. On
 * the way in, the fromJson functions read a row or a full view field by field and descend into
 * author, capabilities, items and content; the text given to most readers is the path that names
 * the field. On the way out, the toJson functions build the create and update bodies, with both
 * sharing one way of writing items. Optional parts are left out of a body instead of being sent as
 * null.
 */
#include "features/tasks/api/blueprint_models.h"

#include "features/attachments/api/json_rules.h"
#include "features/tasks/api/task_requests.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

struct Capabilities {
    bool canEdit = false;
    bool canDelete = false;
};

// The two flags follow different rules: canEdit goes through the checked boolean reader, while
// canDelete is simply false unless the field is the literal true.
Capabilities readCapabilities(JsonObject o)
{
    const JsonObject c = jsonMap(field(o, "capabilities"), "blueprint.capabilities");
    return {jsonBool(field(c, "canEdit"), "blueprint.capabilities.canEdit"), isJsonTrue(field(c, "canDelete"))};
}

boost::json::array draftsJson(const QList<BlueprintItemDraft> &items)
{
    boost::json::array out;
    for (const BlueprintItemDraft &d : items)
        out.emplace_back(d.toJson());
    return out;
}

} // namespace

// The id goes through the same reader as the name although nothing stores it, so an author whose
// id that reader rejects fails as a whole.
BlueprintAuthor BlueprintAuthor::fromJson(JsonObject o)
{
    (void)jsonString(field(o, "id"), "author.id");
    return {jsonString(field(o, "displayName"), "author.displayName")};
}

BlueprintSummary BlueprintSummary::fromJson(JsonObject o)
{
    BlueprintSummary b;
    b.id = jsonString(field(o, "id"), "blueprint.id");
    b.orvaneId = jsonString(field(o, "orvaneId"), "blueprint.orvaneId");
    b.title = jsonString(field(o, "title"), "blueprint.title");
    b.description = jsonString(field(o, "description"), "blueprint.description");
    b.currentVersion = jsonInt(field(o, "currentVersion"), "blueprint.currentVersion");
    b.itemCount = jsonInt(field(o, "itemCount"), "blueprint.itemCount");
    b.author = BlueprintAuthor::fromJson(jsonMap(field(o, "author"), "blueprint.author"));
    b.isFavorite = jsonBool(field(o, "isFavorite"), "blueprint.isFavorite");
    const Capabilities c = readCapabilities(o);
    b.canEdit = c.canEdit;
    b.canDelete = c.canDelete;
    b.orvaneName = jsonStringOrNull(field(o, "orvaneName"), "blueprint.orvaneName");
    // The two source flags have opposite defaults: a missing sourceAvailable counts as true, a
    // missing sourceDeleted as false. A row without either field therefore reads as available and
    // not deleted.
    b.sourceAvailable = !isJsonFalse(field(o, "sourceAvailable"));
    b.sourceDeleted = isJsonTrue(field(o, "sourceDeleted"));
    (void)jsonDateTime(field(o, "updatedAt"), "blueprint.updatedAt");
    return b;
}

// sortOrder is read as an integer but not kept, so code that needs the order of items must take it
// from the list that holds them.
BlueprintItem BlueprintItem::fromJson(JsonObject o)
{
    BlueprintItem i;
    i.key = jsonString(field(o, "key"), "item.key");
    i.kind = parseItemKind(field(o, "kind"), "item.kind");
    i.content = TaskContent::fromJson(jsonMap(field(o, "content"), "item.content"));
    i.dependsOn = parseIdList(field(o, "dependsOn"));
    (void)jsonInt(field(o, "sortOrder"), "item.sortOrder");
    return i;
}

BlueprintView BlueprintView::fromJson(JsonObject o)
{
    BlueprintView b;
    b.id = jsonString(field(o, "id"), "blueprint.id");
    b.orvaneId = jsonString(field(o, "orvaneId"), "blueprint.orvaneId");
    b.title = jsonString(field(o, "title"), "blueprint.title");
    b.description = jsonString(field(o, "description"), "blueprint.description");
    b.currentVersion = jsonInt(field(o, "currentVersion"), "blueprint.currentVersion");
    b.author = BlueprintAuthor::fromJson(jsonMap(field(o, "author"), "blueprint.author"));
    b.items = jsonObjectList(field(o, "items"), "blueprint.items", &BlueprintItem::fromJson);
    // One index serves the whole blueprint; attachmentsFor later picks entries from it by id.
    b.attachments = parseAttachmentIndex(field(o, "attachments"));
    b.createdAt = jsonDateTime(field(o, "createdAt"), "blueprint.createdAt");
    b.updatedAt = jsonDateTime(field(o, "updatedAt"), "blueprint.updatedAt");
    b.isFavorite = jsonBool(field(o, "isFavorite"), "blueprint.isFavorite");
    const Capabilities c = readCapabilities(o);
    b.canEdit = c.canEdit;
    b.canDelete = c.canDelete;
    // Like canDelete, this needs the literal true, so an answer without the field describes a
    // blueprint that is not deleted.
    b.deleted = isJsonTrue(field(o, "deleted"));
    return b;
}

boost::json::object BlueprintItemDraft::toJson() const
{
    boost::json::object o;
    // The test is for presence, not for text: a key that is set but empty is still written. A
    // draft with no key and no dependencies yields just kind and content.
    if (key)
        o["key"] = key->toStdString();
    o["kind"] = itemKindWire(kind).toStdString();
    o["content"] = content.toJson();
    if (!dependsOn.isEmpty())
        o["dependsOn"] = toJsonArray(dependsOn);
    return o;
}

boost::json::object CreateBlueprintRequest::toJson() const
{
    boost::json::object o;
    o["title"] = title.toStdString();
    if (!description.isEmpty())
        o["description"] = description.toStdString();
    // Written even without drafts, in which case the body carries an empty array.
    o["items"] = draftsJson(items);
    if (copyFromBlueprintId)
        o["copyFromBlueprintId"] = copyFromBlueprintId->toStdString();
    return o;
}

boost::json::object UpdateBlueprintRequest::toJson() const
{
    boost::json::object o;
    // Sent with every update, so a caller that leaves the default sends 0.
    o["expectedVersion"] = expectedVersion;
    o["title"] = title.toStdString();
    if (!description.isEmpty())
        o["description"] = description.toStdString();
    o["items"] = draftsJson(items);
    return o;
}

} // namespace orvane

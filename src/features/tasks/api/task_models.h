#pragma once

// One task in full, as the client holds it: the snapshot with its items, each
// item's active confirmations and content, the gates, the signed-in user's
// capabilities, the people on it and the blueprint it came from. Immutable
// values built by the readers, by realtime application or by the copies.
//
// Readers fail with JsonFormatException naming the field path ("task.title",
// "item.kind", "task.items[3]"); lenient fields never fail.

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"
#include "features/attachments/api/attachment_models.h"
#include "features/orvanes/api/orvane_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>

namespace orvane {

enum class ItemKind { precondition, action, finalConfirmation };
enum class ExecutionStatus { notStarted, inProgress, completed };
enum class TaskPriority { normal, urgent };
enum class TaskScope { orvane, direct };
enum class TaskVisibility { publicTask, privateTask };

QString itemKindWire(ItemKind kind);
QString itemKindLabel(ItemKind kind);
// Exactly one of the three wire values; any other string fails with
// "未知的条目类型：" + the value.
ItemKind parseItemKind(JsonValue value, std::string_view path);
std::optional<ItemKind> itemKindFromWire(const QString &wire);

QString executionStatusWire(ExecutionStatus status);
QString executionStatusLabel(ExecutionStatus status);
// At path "task.executionStatus"; "未知的执行状态：" + the value otherwise.
ExecutionStatus parseExecutionStatus(JsonValue value);

QString taskPriorityWire(TaskPriority priority);
QString taskPriorityLabel(TaskPriority priority);
// "URGENT" exactly gives urgent; anything else normal. Never fails.
TaskPriority parseTaskPriority(JsonValue value);

QString taskScopeWire(TaskScope scope);
QString taskScopeLabel(TaskScope scope);
TaskScope parseTaskScope(JsonValue value);

QString taskVisibilityWire(TaskVisibility visibility);
QString taskVisibilityLabel(TaskVisibility visibility);
TaskVisibility parseTaskVisibility(JsonValue value);

// The content of a task item, blueprint item, template item or revision.
struct TaskContent {
    std::optional<QString> title;
    QString text;
    QStringList attachments;

    // The trimmed title when it is not blank, otherwise the text.
    QString summary() const;

    static TaskContent fromJson(JsonObject object);
    // contentSchemaVersion 1, title (when given, also empty), text, attachments (when any).
    boost::json::object toJson() const;

    friend bool operator==(const TaskContent &, const TaskContent &) = default;
};

struct ConfirmationView {
    QString id;
    QString userId;
    QString displayName;
    QString accountType = QStringLiteral("HUMAN");
    Instant confirmedAt{};
    qint64 eventSequence = 0;
    SharedJsonObject sticker;
    std::optional<QString> avatarPreset;
    QStringList attachmentIds;

    static ConfirmationView fromJson(JsonObject object);
};

struct TaskItemView {
    QString id;
    ItemKind kind = ItemKind::action;
    qint64 sortOrder = 0;
    qint64 currentVersion = 0;
    TaskContent content;
    bool edited = false;
    bool confirmed = false;
    QList<ConfirmationView> activeConfirmations;
    std::optional<QString> myConfirmationId;
    bool canConfirm = false;
    bool canRevokeOwn = false;
    QStringList dependsOn;
    QStringList blockedBy;
    qint64 dependencyLevel = 0;

    // Confirmed, or holding at least one active confirmation.
    bool isDone() const { return confirmed || !activeConfirmations.isEmpty(); }
    bool awaitingMyCosign() const { return isDone() && !myConfirmationId && canConfirm; }
    bool isBlockedByDependencies() const { return !blockedBy.isEmpty(); }

    static TaskItemView fromJson(JsonObject object);
};

// The items of a task. Each item is held on its own and shared between copies
// of the list, and the list itself is held in shared blocks of items: copying
// a snapshot copies no item, and changing one item of a copy (through the
// non-const operator[]) copies that item, its block's pointers and the list
// of blocks, not the other items. Reads are those of a QList<TaskItemView>.
class TaskItemList {
    using Held = std::shared_ptr<TaskItemView>;
    using Block = QList<Held>;
    static constexpr qsizetype kBlock = 32;

public:
    using value_type = TaskItemView;
    using size_type = qsizetype;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TaskItemView;
        using difference_type = qsizetype;
        using pointer = const TaskItemView *;
        using reference = const TaskItemView &;

        const_iterator() = default;
        reference operator*() const { return m_list->at(m_at); }
        pointer operator->() const { return &m_list->at(m_at); }
        reference operator[](difference_type n) const { return m_list->at(m_at + n); }
        const_iterator &operator++() { return ++m_at, *this; }
        const_iterator operator++(int) { return const_iterator(m_list, m_at++); }
        const_iterator &operator--() { return --m_at, *this; }
        const_iterator operator--(int) { return const_iterator(m_list, m_at--); }
        const_iterator &operator+=(difference_type n) { return m_at += n, *this; }
        const_iterator &operator-=(difference_type n) { return m_at -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.m_at - b.m_at; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.m_at <=> b.m_at; }

    private:
        friend class TaskItemList;
        const_iterator(const TaskItemList *list, qsizetype at) : m_list(list), m_at(at) {}
        const TaskItemList *m_list = nullptr;
        qsizetype m_at = 0;
    };
    using iterator = const_iterator;

    TaskItemList() = default;
    TaskItemList(std::initializer_list<TaskItemView> items)
    {
        for (const TaskItemView &item : items)
            append(item);
    }
    TaskItemList(const QList<TaskItemView> &items) // NOLINT(google-explicit-constructor): a drop-in for the QList
    {
        for (const TaskItemView &item : items)
            append(item);
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    const TaskItemView &at(qsizetype i) const { return *held(i); }
    const TaskItemView &operator[](qsizetype i) const { return *held(i); }
    const TaskItemView &first() const { return at(0); }
    const TaskItemView &last() const { return at(m_size - 1); }
    const TaskItemView &front() const { return first(); }
    const TaskItemView &back() const { return last(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // The item to change: copied first when another list shares it.
    TaskItemView &operator[](qsizetype i)
    {
        Held &item = block(i / kBlock)[i % kBlock];
        if (item.use_count() != 1)
            item = std::make_shared<TaskItemView>(*item);
        return *item;
    }

    void reserve(qsizetype) {}
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    void append(const TaskItemView &item) { appendHeld(std::make_shared<TaskItemView>(item)); }
    void append(TaskItemView &&item) { appendHeld(std::make_shared<TaskItemView>(std::move(item))); }
    void removeAt(qsizetype i)
    {
        QList<Held> all = flat();
        all.removeAt(i);
        assign(all);
    }
    template <typename Predicate> qsizetype removeIf(Predicate pred)
    {
        QList<Held> all = flat();
        const qsizetype removed = all.removeIf([&](const Held &item) { return pred(std::as_const(*item)); });
        if (removed)
            assign(all);
        return removed;
    }

    // This list's items in the order of `from` (positions in this list), shared
    // with this list.
    TaskItemList permuted(const QList<qsizetype> &from) const
    {
        TaskItemList out;
        for (const qsizetype at : from)
            out.appendHeld(held(at));
        return out;
    }
    // Whether the two lists are one list (no item added, removed or changed
    // through either since one was copied from the other).
    bool isSharedWith(const TaskItemList &other) const
    {
        return m_size == other.m_size && m_blocks.constData() == other.m_blocks.constData();
    }
    // Whether item i of this list and item j of other are one stored item.
    bool sharesItem(qsizetype i, const TaskItemList &other, qsizetype j) const { return held(i) == other.held(j); }

    QList<TaskItemView> toList() const { return QList<TaskItemView>(begin(), end()); }

private:
    const Held &held(qsizetype i) const { return m_blocks.at(i / kBlock)->at(i % kBlock); }
    // Block b, copied first when another list shares it.
    Block &block(qsizetype b)
    {
        std::shared_ptr<Block> &p = m_blocks[b];
        if (p.use_count() != 1)
            p = std::make_shared<Block>(*p);
        return *p;
    }
    void appendHeld(Held item)
    {
        if (m_size % kBlock == 0) {
            auto fresh = std::make_shared<Block>();
            fresh->reserve(kBlock);
            m_blocks.append(std::move(fresh));
        }
        block(m_blocks.size() - 1).append(std::move(item));
        ++m_size;
    }
    QList<Held> flat() const
    {
        QList<Held> all;
        all.reserve(m_size);
        for (const auto &b : m_blocks)
            all.append(*b);
        return all;
    }
    void assign(const QList<Held> &all)
    {
        clear();
        for (const Held &item : all)
            appendHeld(item);
    }

    QList<std::shared_ptr<Block>> m_blocks;
    qsizetype m_size = 0;
};

struct TaskGates {
    bool preconditionsComplete = false;
    bool actionsComplete = false;
    bool finalReady = false;

    static TaskGates fromJson(JsonObject object);
    // The gates the done rule gives for these items.
    static TaskGates computeFor(const TaskItemList &items);
    friend bool operator==(const TaskGates &, const TaskGates &) = default;
};

struct TaskCapabilities {
    bool canEditTask = false;
    bool canChangeAssignees = false;
    bool canDelete = false;
    // The signed-in user may confirm items of this task at all (the gates and
    // prerequisites aside).
    bool canConfirmAny = false;

    static TaskCapabilities fromJson(JsonObject object);
};

struct AssigneeView {
    QString id;
    QString displayName;
    std::optional<QString> avatarPreset;

    static AssigneeView fromJson(JsonObject object);
    friend bool operator==(const AssigneeView &, const AssigneeView &) = default;
};

struct SourceBlueprint {
    QString id;
    qint64 version = 0;

    static SourceBlueprint fromJson(JsonObject object);
};

// Lookups the realtime applier keeps with a snapshot it produced (defined in
// task_realtime_apply.cpp); a missing or stale one is built again there.
struct TaskItemIndex;

struct TaskSnapshot {
    QString id;
    std::optional<QString> orvaneId;
    std::optional<QString> orvaneName;
    TaskScope scope = TaskScope::orvane;
    TaskVisibility visibility = TaskVisibility::publicTask;
    QString title;
    QString description;
    QString createdBy;
    std::optional<AssigneeView> creator;
    std::optional<SourceBlueprint> sourceBlueprint;
    bool allowOtherMembersEdit = false;
    QString lifecycleStatus;
    ExecutionStatus executionStatus = ExecutionStatus::notStarted;
    qint64 taskVersion = 0;
    qint64 lastEventSequence = 0;
    std::optional<Instant> completedAt;
    Instant createdAt{};
    Instant updatedAt{};
    std::optional<OrvaneRole> myRole;
    QList<AssigneeView> assignees;
    TaskItemList items;
    TaskGates gates;
    TaskCapabilities capabilities;
    TaskPriority priority = TaskPriority::normal;
    std::optional<Instant> cancelledAt;
    std::optional<QString> cancelReason;
    QHash<QString, AttachmentMeta> attachments;
    QHash<QString, PurgedAttachmentInfo> purgedAttachments;
    std::optional<QString> sourceScheduleId;
    std::optional<Instant> attachmentsExpireAt;
    std::shared_ptr<const TaskItemIndex> itemIndex;

    QList<TaskItemView> preconditions() const { return itemsOf(ItemKind::precondition); }
    QList<TaskItemView> actions() const { return itemsOf(ItemKind::action); }
    std::optional<TaskItemView> finalConfirmation() const;
    int confirmedPreconditions() const { return doneCount(ItemKind::precondition); }
    int confirmedActions() const { return doneCount(ItemKind::action); }
    bool isCancelled() const { return lifecycleStatus == QLatin1String("CANCELLED"); }
    bool isActiveUrgent() const;
    std::optional<TaskItemView> itemById(const QString &itemId) const;
    QList<AttachmentMeta> attachmentsFor(const QStringList &ids) const { return entriesFor(attachments, ids); }
    QList<PurgedAttachmentInfo> purgedAttachmentsFor(const QStringList &ids) const
    {
        return entriesFor(purgedAttachments, ids);
    }

    static TaskSnapshot fromJson(JsonObject object);

private:
    QList<TaskItemView> itemsOf(ItemKind kind) const;
    int doneCount(ItemKind kind) const;
};

} // namespace orvane

#pragma once

// The assignee and dependency sheets' working state, which the create-task
// page, the task editor and the blueprint editor each own; their QML types
// are the tasks module's (application/create/assignee_picker_types.h).

#include "core/providers/list_model.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/api/flow_model.h"

#include <QObject>

namespace orvane {

// Filtering of the assignee sheet: the trimmed, lower-cased query against the
// lower-cased display name or the role label; an empty query keeps everyone.
QList<OrvaneMember> visibleMembers(const QList<OrvaneMember> &members, const QString &query);
// True when the list is not empty and every member's id is selected.
bool everyMemberSelected(const QList<OrvaneMember> &members, const IdSet &selected);
// "全选" adds every member (hidden ones too); "清空" empties the whole
// selection, ids of people outside the list included.
IdSet selectAllOrClear(const QList<OrvaneMember> &members, const IdSet &selected);

// The working state of the assignee sheet. The caller's selection is only
// replaced through `accepted`; dismissing the sheet changes nothing.
class AssigneePickerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString toggleAllLabel READ toggleAllLabel NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY selectionChanged FINAL)

public:
    explicit AssigneePickerState(QObject *parent = nullptr);

    void begin(QList<OrvaneMember> members, const QStringList &selected);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    ListModelBase *rows() { return &m_rows; }
    int selectedCount() const { return m_selected.size(); }
    bool empty() const { return m_rows.rowCount() == 0; }
    QString subtitle() const;
    QString toggleAllLabel() const;
    QString confirmLabel() const;
    QStringList selection() const { return m_selected.toList(); }

    Q_INVOKABLE void toggle(const QString &userId);
    Q_INVOKABLE void toggleAll();
    // Closes with the selection: emits accepted.
    Q_INVOKABLE void confirm();

signals:
    void queryChanged();
    // The selected count and the labels that follow from it.
    void selectionChanged();
    void emptyChanged();
    void accepted(const QStringList &ids);

private:
    struct Row {
        OrvaneMember member;
        bool selected = false;
    };
    // What the selection signals and the empty flag were last announced as.
    struct Face {
        int selectedCount = 0;
        QString toggleAllLabel;
        bool empty = true;
        bool operator==(const Face &) const = default;
    };
    Face face() const { return {selectedCount(), toggleAllLabel(), empty()}; }
    void publish();

    QList<OrvaneMember> m_members;
    IdSet m_selected;
    QString m_query;
    KeyedListModel<Row> m_rows;
    Face m_face;
};

// The working state of the dependency sheet of one item.
class DependencySheetState : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged FINAL)
    Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY selectionChanged FINAL)

public:
    explicit DependencySheetState(QObject *parent = nullptr);

    void begin(QString itemId, QList<DependencyCandidate> candidates, IdSet blocked, IdSet selected);
    ListModelBase *rows() { return &m_rows; }
    bool empty() const { return m_candidates.isEmpty(); }
    // "设为并行" with nothing chosen, else "需先完成 n 项".
    QString applyLabel() const;
    const IdSet &selection() const { return m_selected; }
    QString itemId() const { return m_itemId; }

    // Blocked candidates do not toggle.
    Q_INVOKABLE void toggle(const QString &id);
    Q_INVOKABLE void apply();

signals:
    void emptyChanged();
    void selectionChanged();
    void applied(const QString &itemId, const QStringList &ids);

private:
    struct Row {
        DependencyCandidate candidate;
        bool blocked = false;
        bool selected = false;
    };
    void publish();

    QString m_itemId;
    QList<DependencyCandidate> m_candidates;
    IdSet m_blocked;
    IdSet m_selected;
    KeyedListModel<Row> m_rows;
    // The empty flag and the apply label as last announced.
    bool m_announcedEmpty = true;
    QString m_announcedApply = QStringLiteral("设为并行");
};

} // namespace orvane

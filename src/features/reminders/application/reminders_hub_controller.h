#pragma once

// The reminders hub: the four smart views with their counts, the completed
// card, the user's lists and a search, each opening a reminder list page;
// the list actions (edit, delete), the refresh, and the editors for a new
// reminder and a new or edited list. Everything follows the summary of the
// reminder state; the hub keeps no reminders of its own.

#include "core/actions/action_state.h"
#include "core/providers/async_value.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/reminders/application/reminder_list_route.h"
#include "features/reminders/domain/reminder_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class AppV2Palette;
class Latch;
} // namespace orvane

namespace orvane::reminders {

class ReminderEditorController;
class ReminderListEditorController;

// The palette the application applied last (the light one before any).
const AppV2Palette &currentReminderPalette();

// One smart-view tile as its delegate reads it.
class ReminderHubTile {
    Q_GADGET
    QML_VALUE_TYPE(reminderHubTile)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(int count MEMBER count FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(Tone tone MEMBER tone FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    // "含 N 项逾期" (in the danger colour), empty for none.
    Q_PROPERTY(QString note MEMBER note FINAL)

public:
    enum class Tone { Accent, Danger, Warning, Success };
    Q_ENUM(Tone)

    QString key;
    QString label;
    int count = 0;
    QString icon;
    Tone tone = Tone::Accent;
    QColor color;
    QString note;
    ReminderViewFilter view = ReminderViewFilter::today;

    bool operator==(const ReminderHubTile &) const = default;
};

// The colour of a tone in the palette.
QColor reminderToneColor(const AppV2Palette &palette, ReminderHubTile::Tone tone);

// 今天, 计划 (row one), 全部, 旗标 (row two) with their counts; 今天 turns to
// the danger colour and carries its note while anything is overdue.
QList<ReminderHubTile> reminderHubTiles(const ReminderSummary &summary, const AppV2Palette &palette);

// One of the user's lists as its row reads it.
class ReminderHubListRow {
    Q_GADGET
    QML_VALUE_TYPE(reminderHubListRow)
    Q_PROPERTY(QString listId MEMBER listId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QColor accent MEMBER accent FINAL)
    // Shown when 1 or more.
    Q_PROPERTY(int pendingCount MEMBER pendingCount FINAL)
    Q_PROPERTY(bool isDefault MEMBER isDefault FINAL)
    // No divider above the first row.
    Q_PROPERTY(bool first MEMBER first FINAL)

public:
    QString listId;
    QString name;
    QString icon;
    QColor accent;
    int pendingCount = 0;
    bool isDefault = false;
    bool first = false;

    static ReminderHubListRow of(const ReminderList &list, const AppV2Palette &palette, bool first);
    bool operator==(const ReminderHubListRow &) const = default;
};

// What opens a list page from the hub.
ReminderListRoute reminderTileRoute(const ReminderHubTile &tile);
ReminderListRoute reminderCompletedRoute(const AppV2Palette &palette);
ReminderListRoute reminderListRouteOf(const ReminderList &list, const AppV2Palette &palette);
// "搜索：" and the trimmed text over every pending reminder; none for blanks.
std::optional<ReminderListRoute> reminderSearchRoute(const QString &text, const AppV2Palette &palette);

// One entry of a list's action sheet.
struct ReminderListAction {
    QString value;
    QString label;
    QString icon;
    QString note;
    bool destructive = false;
    bool operator==(const ReminderListAction &) const = default;
};

// "编辑列表" always; "删除列表" only for a list that is not the default one.
QList<ReminderListAction> reminderListActions(const ReminderList &list);

class RemindersHubController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through RemindersHubHandle")
    Q_PROPERTY(Phase phase READ phase NOTIFY summaryChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY summaryChanged FINAL)
    // allPendingCount after the title, 0 for none.
    Q_PROPERTY(int titleCount READ titleCount NOTIFY summaryChanged FINAL)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QColor completedColor READ completedColor NOTIFY summaryChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *tiles READ tiles CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *lists READ lists CONSTANT FINAL)
    Q_PROPERTY(int listCount READ listCount NOTIFY summaryChanged FINAL)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // The deletion of a list; its note is "已删除「name」" after a success.
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    // Loading and Failed: nothing shown yet. With a value the page keeps it
    // while it reloads and after a reload failed.
    enum class Phase { Loading, Failed, Loaded };
    Q_ENUM(Phase)

    RemindersHubController();
    ~RemindersHubController() override;
    quint64 build(Ref &ref) override;

    Phase phase() const { return m_phase; }
    ErrorInfo errorInfo() const { return m_errorInfo; }
    int titleCount() const;
    int completedCount() const { return m_summary.completedCount; }
    QColor completedColor() const;
    ListModelBase *tiles() { return &m_tiles; }
    ListModelBase *lists() { return &m_lists; }
    const KeyedListModel<ReminderHubTile> &tileRows() const { return m_tiles; }
    const KeyedListModel<ReminderHubListRow> &listRows() const { return m_lists; }
    int listCount() const { return int(m_summary.lists.size()); }
    bool searchOpen() const { return m_searchOpen; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool refreshing() const { return m_refreshing; }
    ActionState *deleting() { return &m_deleting; }

    // Opening a page: each plays a selection haptic and emits routeRequested
    // (a tile by its key, a list by its id; unknown ones open nothing).
    Q_INVOKABLE void openTile(const QString &key);
    Q_INVOKABLE void openCompleted();
    Q_INVOKABLE void openList(const QString &listId);
    // The search field's submission: the trimmed text, no haptic; blanks open nothing.
    Q_INVOKABLE bool submitSearch();
    // Flips the search open or shut (with a selection haptic); shutting clears the text.
    Q_INVOKABLE void toggleSearch();

    // The list actions of a list as the action sheet's entries.
    Q_INVOKABLE QVariantList listActionItems(const QString &listId) const;
    // The sheet's answer: "edit" asks for the list editor, "delete" deletes.
    Q_INVOKABLE void chooseListAction(const QString &listId, const QString &value);
    // Deletes a list (never the default one, nor one already on its way), then everything reloads.
    Q_INVOKABLE bool deleteList(const QString &listId);

    // Pull-to-refresh, the bar's refresh and the error state's reload; one at a time.
    Q_INVOKABLE void refresh();

    // Editors owned by this controller until an opener takes them.
    Q_INVOKABLE orvane::reminders::ReminderEditorController *newReminderEditor();
    Q_INVOKABLE orvane::reminders::ReminderListEditorController *newListEditor();
    Q_INVOKABLE orvane::reminders::ReminderListEditorController *listEditor(const QString &listId);

    const ReminderSummary &summary() const { return m_summary; }

signals:
    void summaryChanged();
    void searchChanged();
    void refreshingChanged();
    // Push the list page for this route under its routeName, which comes
    // apart too: the page's compiled handler cannot read a member of a
    // value-type argument.
    void routeRequested(const orvane::reminders::ReminderListRoute &route, const QString &routeName);
    // Open the list editor sheet with this editor.
    void listEditorRequested(orvane::reminders::ReminderListEditorController *editor);

private:
    void requestRoute(const ReminderListRoute &route);
    void follow(const AsyncValue<ReminderSummary> &value);
    void present();
    const ReminderList *findList(const QString &listId) const;
    QCoro::Task<> runRefresh(std::shared_ptr<Latch> settled);
    QCoro::Task<> removeList(QString listId, QString name);

    Phase m_phase = Phase::Loading;
    ErrorInfo m_errorInfo;
    ReminderSummary m_summary;
    KeyedListModel<ReminderHubTile> m_tiles;
    KeyedListModel<ReminderHubListRow> m_lists;
    bool m_searchOpen = false;
    QString m_searchText;
    bool m_refreshing = false;
    // Set by the next summary that is not loading, while a refresh waits for it.
    std::shared_ptr<Latch> m_settled;
    // Lists may go one after another without waiting; each id once at a time.
    ActionState m_deleting{ActionState::Mode::Counted};
    QSet<QString> m_deletingIds;
    int m_themeToken = 0;
    quint64 m_revision = 0;
};

inline const NotifierProvider<RemindersHubController> remindersHubProvider{"remindersHub", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(RemindersHubHandle, orvane::reminders::RemindersHubController, remindersHubProvider)

} // namespace orvane::reminders

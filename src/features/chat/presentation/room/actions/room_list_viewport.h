#pragma once

// The room's ListView as the room's actions see it: a reversed list whose
// offset 0 is the newest end. Jumps move contentY at once; reveals and
// glides animate it with the room's curve; each frame the heights of the
// built rows go to the actions' height index, so the next estimate knows
// more of the list.
//
// Offsets are those of the actions' height index. Far from its newest row
// the ListView places rows by an average size of its own, which changes as
// rows are built, so an offset there is read and reached through a built
// row: its lower edge lies at the height the index gives it. A jump to a
// place where no row is built has the ListView build the row that will sit
// on the view's reading line first.

#include "features/chat/application/room/actions/room_viewport.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::chat {

class ChatRoomActionsController;
class ChatRoomRowModel;

class RoomListViewport : public QObject, public RoomViewport {
    Q_OBJECT
    QML_ELEMENT
    // The room's ListView (BottomToTop, its model the room's row model).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY wiringChanged FINAL)
    Q_PROPERTY(orvane::chat::ChatRoomRowModel *rows READ rows WRITE setRows NOTIFY wiringChanged FINAL)
    Q_PROPERTY(
        orvane::chat::ChatRoomActionsController *actions READ actions WRITE setActions NOTIFY wiringChanged FINAL)
    // The bottom bar, 8 px and its distance from the bottom: the list's bottom margin.
    Q_PROPERTY(double freeSpace READ freeSpace WRITE setFreeSpace NOTIFY wiringChanged FINAL)
    // An animation of the list runs (the list's own positioning keeps away meanwhile).
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged FINAL)

public:
    explicit RoomListViewport(QObject *parent = nullptr);
    ~RoomListViewport() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    ChatRoomRowModel *rows() const { return m_rows; }
    void setRows(ChatRoomRowModel *rows);
    ChatRoomActionsController *actions() const { return m_actions; }
    void setActions(ChatRoomActionsController *actions);
    void setFreeSpace(double space);
    bool moving() const;

    // RoomViewport
    bool attached() const override;
    double offset() const override;
    double maxExtent() const override;
    double viewportHeight() const override;
    double freeSpace() const override { return m_freeSpace; }
    bool isRowBuilt(const QString &rowKey) const override;
    void jumpTo(double offset) override;
    QCoro::Task<> nextFrame() override;
    QCoro::Task<> revealRow(QString rowKey, double alignment, int ms) override;
    QCoro::Task<> animateTo(double offset, int ms) override;

    // The heights of the rows built now, for the actions' estimate.
    Q_INVOKABLE void measureBuiltRows();
    // Lays the built rows out with their final heights now, rather than when
    // the window next polishes them before drawing: the Columns and Rows
    // inside a row just built place their children only then, and until they
    // do the row is shorter than it will be, and the rows above it lower.
    void settleBuiltRows();
    // At rest near the oldest end, the history end row sits at the list's
    // top margin, below the header and the pinned bar. The ListView's own
    // bound there falls a few pixels short of the margin once rows of
    // estimated height have been laid out: a history end resting within
    // kOldestEndReach under the margin is brought down to it. Answers
    // whether it moved the list.
    Q_INVOKABLE bool settleOldestEnd();
    static constexpr double kOldestEndReach = 64;

signals:
    void wiringChanged();
    void movingChanged();

private slots:
    // The list moved: assistive technology hears of rows that came into view or left it.
    void noteRowsMoved();

private:
    // A built row and where the height index puts its lower edge.
    struct Anchor {
        QQuickItem *item = nullptr;
        int slot = 0;      // its index in the height index (the row count for the history end)
        double edge = 0;   // its lower edge's height above the newest end
        double lowerY = 0; // the same edge in contentY coordinates
    };
    double contentY() const;
    QQuickItem *itemAt(int modelIndex) const;
    int modelIndexOfSlot(int slot) const;
    bool newestBuilt() const;
    bool oldestBuilt() const;
    // The built row nearest to a contentY line, if any.
    std::optional<Anchor> anchorNear(double y) const;
    // The contentY that puts the view's bottom `offset` above the newest end;
    // `build` lets the ListView build the row on the reading line first.
    std::optional<double> contentYFor(double offset, bool build);
    // The height of the reading line (40% of the view above its bottom) for an offset.
    double readingLine(double offset) const;
    // The content's newest end in contentY coordinates (the bottom margin included).
    double newestEnd() const;
    double clampContentY(double y) const;
    QQuickItem *builtItem(const QString &rowKey) const;
    // Animates contentY towards `target`, asked again every frame (rows
    // built on the way move it), and ends exactly on it.
    QCoro::Task<> glide(std::function<std::optional<double>()> target, int ms);
    void attach();

    QPointer<QQuickItem> m_view;
    QPointer<ChatRoomRowModel> m_rows;
    QPointer<ChatRoomActionsController> m_actions;
    double m_freeSpace = 0;
    std::unique_ptr<QPropertyAnimation> m_animation;
    bool m_dying = false;
    int m_glides = 0;              // moves started: a glide ends when another move starts
    double m_historyEndHeight = 0; // the history end row's last laid-out height
};

} // namespace orvane::chat

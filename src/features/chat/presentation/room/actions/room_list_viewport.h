#pragma once

// The room's ListView as the room's actions see it: a reversed list whose
// offset 0 is the newest end. Jumps move contentY at once; reveals and
// glides animate it with the room's curve; each frame the heights of the
// built rows go to the actions' height index, so the next estimate knows
// more of the list.

#include "features/chat/application/room/actions/room_viewport.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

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

signals:
    void wiringChanged();
    void movingChanged();

private:
    double contentY() const;
    // The content's newest end in contentY coordinates (the bottom margin included).
    double newestEnd() const;
    double clampContentY(double y) const;
    QQuickItem *builtItem(const QString &rowKey) const;
    QCoro::Task<> glide(double contentY, int ms);
    void attach();

    QPointer<QQuickItem> m_view;
    QPointer<ChatRoomRowModel> m_rows;
    QPointer<ChatRoomActionsController> m_actions;
    double m_freeSpace = 0;
    std::unique_ptr<QPropertyAnimation> m_animation;
    bool m_dying = false;
    int m_glides = 0; // moves started: a glide ends when another move starts
};

} // namespace orvane::chat

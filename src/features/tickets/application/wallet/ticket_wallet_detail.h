#pragma once

// The wallet's detail layer: a picked receipt lifted out of the list into the
// middle of the page, tilted by dragging, saved as a picture or followed to
// its task. The wallet page owns it and hands it the picks of its list.

#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/application/export/ticket_image_export.h"
#include "features/tickets/application/ticket_style.h"
#include "features/tickets/domain/ticket_models.h"
#include "shared/design/motion/animation_controller.h"

#include <QMarginsF>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
class TaskRepository;
} // namespace orvane

namespace orvane::tickets {

class TicketReceiptStore;
class TicketFeedback;

// The card's capture boundary as the layer draws it: what a save paints.
class TicketCaptureBoundary {
public:
    virtual ~TicketCaptureBoundary() = default;
    // A copy of what the card shows now, without the tilt, for the worker.
    virtual TicketCapture capture() const = 0;
};

// The geometry of the layer, as pure rules.
namespace walletdetail {
inline constexpr double cardMargin = 18;
inline constexpr double boundaryWidth = 300 + 2 * cardMargin; // 336
inline constexpr double tiltReach = 110;                      // pan pixels for a full tilt

// The area the open card may use on a stack of `stack` with insets `safe`.
QRectF targetRect(QSizeF stack, QMarginsF safe);
// The card's height before its full receipt is known: 438 and 26 for each of
// the first eight lines past the third.
double placeholderHeight(const TaskCounts &counts);
int placeholderLineCount(const TaskCounts &counts);
// The largest 336 : (height + 36) rectangle centred in `target`.
QRectF fittedOuter(const QRectF &target, double height);
QRectF lerp(const QRectF &a, const QRectF &b, double t);
// `inner` scaled to fit `outer` (contain), centred: its scale and position.
double fitScale(QSizeF inner, const QRectF &outer);
} // namespace walletdetail

class TicketWalletDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the wallet page")
    // A ticket is picked: lifting, open or dropping back.
    Q_PROPERTY(bool picked READ picked NOTIFY pickedChanged FINAL)
    Q_PROPERTY(QString pickedId READ pickedId NOTIFY pickedChanged FINAL)
    Q_PROPERTY(QString pickedTitle READ pickedTitle NOTIFY pickedChanged FINAL)
    // The eased lift, 0 (in the list) to 1 (open).
    Q_PROPERTY(double pickValue READ pickValue NOTIFY pickValueChanged FINAL)
    // The lift has completed: the card takes gestures.
    Q_PROPERTY(bool open READ isOpen NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool dropping READ dropping NOTIFY stageChanged FINAL)
    Q_PROPERTY(double scrimOpacity READ scrimOpacity NOTIFY pickValueChanged FINAL)
    Q_PROPERTY(double stubOpacity READ stubOpacity NOTIFY pickValueChanged FINAL)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY pickValueChanged FINAL)
    Q_PROPERTY(double barOpacity READ pickValue NOTIFY pickValueChanged FINAL)
    // The top bar takes taps from 0.6 of the lift on.
    Q_PROPERTY(bool barEnabled READ barEnabled NOTIFY pickValueChanged FINAL)
    // Where the stub lay, its size, and where it is drawn now (scaled to fit the current rectangle, centred).
    Q_PROPERTY(QSizeF stubSize READ stubSize NOTIFY pickedChanged FINAL)
    Q_PROPERTY(QPointF stubPosition READ stubPosition NOTIFY frameChanged FINAL)
    Q_PROPERTY(double stubScale READ stubScale NOTIFY frameChanged FINAL)
    Q_PROPERTY(double safeTop READ safeTop NOTIFY pickedChanged FINAL)
    // The card: its height, placeholder rows, the capture boundary's size and
    // the transform that places the boundary (scaled into the current
    // rectangle, turned in perspective about its centre).
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY cardChanged FINAL)
    Q_PROPERTY(int placeholderLines READ placeholderLines NOTIFY cardChanged FINAL)
    Q_PROPERTY(QSizeF boundarySize READ boundarySize NOTIFY cardChanged FINAL)
    Q_PROPERTY(QRectF currentRect READ currentRect NOTIFY frameChanged FINAL)
    Q_PROPERTY(QMatrix4x4 cardTransform READ cardTransform NOTIFY frameChanged FINAL)
    Q_PROPERTY(QPointF tilt READ tilt NOTIFY frameChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged FINAL)

public:
    static constexpr qint64 pickMs = 420;
    static constexpr qint64 dropMs = 320;
    static constexpr qint64 settleMs = 520;

    TicketWalletDetail(std::shared_ptr<const TaskRepository> tasks, TicketReceiptStore &receipts,
                       QObject *parent = nullptr);
    ~TicketWalletDetail() override;

    // The light feedback of a pick follows the user's style; a save goes to
    // the album through the bridge.
    void setFeedback(std::shared_ptr<const TicketFeedback> feedback);
    void setStyle(const TicketStyleSettings &style) { m_style = style; }
    void setMediaBridge(std::shared_ptr<MediaBridge> bridge) { m_media = std::move(bridge); }
    // The layer's card registers itself while it exists; saving needs it.
    void setCaptureBoundary(TicketCaptureBoundary *boundary) { m_boundary = boundary; }

    bool picked() const { return m_item.has_value(); }
    QString pickedId() const { return m_item ? m_item->id : QString(); }
    QString pickedTitle() const { return m_item ? m_item->title : QString(); }
    const std::optional<TaskListItem> &pickedItem() const { return m_item; }
    double pickValue() const;
    bool isOpen() const { return m_item && !m_reversing && !m_lift.isAnimating() && m_lift.value() >= 1; }
    bool dropping() const { return m_reversing; }
    double scrimOpacity() const { return 0.92 * pickValue(); }
    double stubOpacity() const;
    double cardOpacity() const;
    bool barEnabled() const { return picked() && pickValue() >= 0.6; }
    QSizeF stubSize() const { return m_from.size(); }
    QPointF stubPosition() const;
    double stubScale() const;
    double safeTop() const { return m_safeTop; }

    // The card shows the full receipt when known, else the list ticket with
    // placeholder rows.
    const TicketData &listTicket() const { return m_listTicket; }
    const TicketData &cardTicket() const { return m_full ? *m_full : m_listTicket; }
    bool hasFullReceipt() const { return m_full.has_value(); }
    double cardHeight() const;
    int placeholderLines() const;
    QSizeF boundarySize() const { return {walletdetail::boundaryWidth, cardHeight() + 2 * walletdetail::cardMargin}; }
    QRectF fromRect() const { return m_from; }
    QRectF targetRect() const { return m_target; }
    QRectF fittedOuter(double height) const { return walletdetail::fittedOuter(m_target, height); }
    QRectF currentRect() const;
    QMatrix4x4 cardTransform() const;
    // The tilt the card is drawn with: the unpick tilt × v while dropping,
    // else the live tilt.
    QPointF tilt() const;
    QPointF liveTilt() const;
    bool saving() const { return m_saving; }

    // Lifts `item`, whose stub lies at `from` in the page stack's coordinates,
    // on a stack of `stack` with the safe-area insets `safe`. Ignored while a
    // ticket is picked.
    void pick(const TaskListItem &item, const TicketData &listTicket, QRectF from, QSizeF stack, QMarginsF safe);
    // Drops the picked ticket back into the list (a scrim tap, the top bar's
    // back, a back navigation while picked).
    Q_INVOKABLE void unpick();
    // A pan over the open card: its start, each move by (dx, dy), its end or cancel.
    // `tiltTo` takes the pan's translation since its start.
    Q_INVOKABLE void tiltStart();
    Q_INVOKABLE void tiltBy(double dx, double dy);
    Q_INVOKABLE void tiltTo(QPointF translation);
    Q_INVOKABLE void tiltEnd();
    // Follows the picked ticket to its task.
    Q_INVOKABLE void openTask();
    // Saves the open ticket as a picture in the photo album.
    Q_INVOKABLE void saveImage();

signals:
    void pickedChanged();
    void pickValueChanged();
    void stageChanged();
    void frameChanged();
    void cardChanged();
    void savingChanged();
    // Follow the picked ticket to its task's detail page.
    void openTaskRequested(const QString &taskId);
    // A save ended; `saved` true when the picture reached the album (nothing
    // is shown for a success; a failure went to the error toast).
    void imageSaved(bool saved);

private:
    QCoro::Task<> loadFull(QString taskId);
    QCoro::Task<> runSave(QString taskId, TicketCapture capture, std::shared_ptr<MediaBridge> bridge);
    void onLiftValue();
    void onLiftFinished(bool completed);
    void onSettleValue();
    void setFull(std::optional<TicketData> full);

    std::shared_ptr<const TaskRepository> m_tasks;
    TicketReceiptStore &m_receipts;
    std::shared_ptr<const TicketFeedback> m_feedback;
    std::shared_ptr<MediaBridge> m_media;
    TicketStyleSettings m_style;
    TicketCaptureBoundary *m_boundary = nullptr;

    std::optional<TaskListItem> m_item;
    TicketData m_listTicket;
    std::optional<TicketData> m_full;
    QRectF m_from, m_target;
    double m_safeTop = 0;
    QPointF m_dragTilt, m_settleFrom, m_unpickTilt;
    bool m_panning = false;
    QPointF m_panLast;
    bool m_saving = false;

    // The lift runs forwards over 420 ms; the drop runs it back from where it
    // is to 0, 320 ms for the whole way.
    AnimationController m_lift{pickMs};
    AnimationController m_drop{dropMs};
    bool m_reversing = false;
    double m_dropFrom = 1;
    AnimationController m_settle{settleMs};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace orvane::tickets

#pragma once

#include "features/tickets/presentation/skins/ticket_skin.h"

#include <QColor>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QPainter;
class QPropertyAnimation;
class QVariantAnimation;

namespace orvane::tickets {

inline constexpr double machineWidth = 342;
inline constexpr double machineHeight = 232;

// The moving parts of a machine at one instant (the item animates them).
struct MachinePose {
    double needleDegrees = -52;  // industrial gauge, clockwise
    QRgb lamp = 0;               // the status lamp, dot or square
    double matrixOpacity = 0.55; // future dot matrix
};
// Where the parts rest for a state.
MachinePose machineRestPose(const TicketSkin &skin, bool busy);
// "READY" / "PRINTING" / "SENDING", or the modern "待机" / "出票中…" / "发送中…";
// empty for the medieval machine.
QString machineStatusText(TicketEra era, bool busy, bool sending);

// The whole machine into its 342 × 232 box at the painter's origin (shadows
// reach past it): goldens paint it at rest, the item paints its still body
// once and the moving parts as children.
void paintTicketMachine(QPainter &painter, const TicketSkin &skin, bool busy, bool sending, const MachinePose &pose);

// The parts the item shows as layers, each in the machine's coordinates.
// Everything that never moves: the body and what lies on it.
void paintTicketMachineBody(QPainter &painter, const TicketSkin &skin);
// The industrial needle turned by `degrees` about the gauge's centre, and the
// hub over it.
void paintMachineNeedle(QPainter &painter, double degrees);
void paintMachineHub(QPainter &painter);
// The status lamp (industrial), dot (modern) or square (future) in `color`.
void paintMachineLamp(QPainter &painter, const TicketSkin &skin, QColor color);
void paintMachineStatus(QPainter &painter, const TicketSkin &skin, const QString &text);
// The modern button's arrow: up onto a bar while sending, else down onto it.
void paintMachineArrow(QPainter &painter, bool sending);
// The future dot matrix at full opacity.
void paintMachineMatrix(QPainter &painter, const TicketSkin &skin);

// The boxes of the moving parts (empty where the era has none).
struct MachineParts {
    QRectF gauge, lamp, status, arrow, matrix;
};
MachineParts machineParts(TicketEra era);

class MachinePartItem;

// The printer of the era, 342 × 232. `busy` and `sending` change the lamp,
// the status text, the needle, the button's arrow and the matrix, each
// animating over its own time; nothing else repaints.
class TicketMachineItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketMachine)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era WRITE setEra NOTIFY skinChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY skinChanged FINAL)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool sending READ sending WRITE setSending NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged FINAL)

public:
    explicit TicketMachineItem(QQuickItem *parent = nullptr);
    ~TicketMachineItem() override;
    TicketEra era() const { return m_era; }
    bool dark() const { return m_dark; }
    bool busy() const { return m_busy; }
    bool sending() const { return m_sending; }
    QString statusText() const { return machineStatusText(m_era, m_busy, m_sending); }
    void setEra(TicketEra era);
    void setDark(bool dark);
    void setBusy(bool busy);
    void setSending(bool sending);
    const TicketSkin &skin() const { return TicketSkin::of(m_era, m_dark); }
    // The parts as drawn now (tests).
    MachinePose pose() const;
    // How often the still body has been painted (tests).
    int bodyPaintCount() const;
    // Runs the running animations to their ends (tests, screenshots).
    void finishAnimations();

signals:
    void skinChanged();
    void stateChanged();

private:
    void rebuild();
    void animateTo(bool animate);

    TicketEra m_era = TicketEra::modern;
    bool m_dark = false;
    bool m_busy = false;
    bool m_sending = false;
    QColor m_lampColor;
    MachinePartItem *m_body = nullptr;
    MachinePartItem *m_needle = nullptr;
    MachinePartItem *m_hub = nullptr;
    MachinePartItem *m_lamp = nullptr;
    MachinePartItem *m_status = nullptr;
    MachinePartItem *m_arrow = nullptr;
    MachinePartItem *m_matrix = nullptr;
    QPropertyAnimation *m_needleTurn = nullptr;
    QVariantAnimation *m_lampFade = nullptr;
    QPropertyAnimation *m_matrixFade = nullptr;
};

} // namespace orvane::tickets

#pragma once

#include "features/tickets/domain/ticket_models.h"
#include "features/tickets/presentation/skins/ticket_skin.h"
#include "shared/design/painted/painted_picture_item.h"

#include <QPainterPath>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QPainter;

namespace orvane {
class QrCode;
}

namespace orvane::tickets {

class TicketStickerStripItem;

inline constexpr double ticketWidth = 300;
inline constexpr double stubHeight = 84;
inline constexpr double ticketQrSide = 68;

struct TicketCardSpec {
    TicketData data;
    const TicketSkin *skin = nullptr;
    double progress = 1; // how far the stamp or the stickers have landed
    double height = 410;
    QPointF tilt;
    int placeholderLines = 0;

    bool tall() const { return height > 410; }
};

// What lies where the stamp goes.
enum class TicketStampMark { none, stamp, slot };
TicketStampMark ticketStampMark(const TicketData &data);

// The face as laid out: the parts the rules decide, for the painters and tests.
struct TicketFaceLayout {
    bool crowded = false;
    int titleMaxLines = 4;
    QList<QString> titleLines;       // the large title as wrapped (the last may end in "…")
    QString headerTitle;             // the header's one-line title as shown
    std::optional<QRectF> headerTag; // the "好友" tag
    bool redRule = false;
    int lineRows = 0;        // item rows printed
    int placeholderRows = 0; // grey rows printed
    bool noteShown = false;
    QString moreText; // "还有 N 条" or empty
    QRectF qr;        // the QR code's box
    TicketStampMark mark = TicketStampMark::none;
    bool strip = false; // the sticker strip takes the stamp's place
    QRectF stripBox;    // where it sits (its scaled size)
    bool stripShowsAll = false;
    double bottom = 0; // where the face's column ends (it may run past the card and is cut)
};
TicketFaceLayout ticketFaceLayout(const TicketCardSpec &spec);

// The stamp as drawn at a progress: opacity v and scale 1.8 − 0.8 v, v the
// progress clamped to 0..1.
struct TicketStampPose {
    double opacity = 1;
    double scale = 1;
};
TicketStampPose ticketStampPose(double progress);

// The full ticket painted at the painter's origin, back to front: shadow and
// edge, the paper and face clipped to the era's outline, the QR code, the
// stamp or the slot, the stickers. Goldens and the saved receipt image draw
// it; the card item draws the same layers as separate children.
void paintTicketCard(QPainter &painter, const TicketCardSpec &spec);
// The layers one by one, in the card's coordinates.
// The card's still paper: its shadow and edge, and the paper's fill in the
// era's outline (repainted only for another skin or height).
void paintTicketPaper(QPainter &painter, const TicketCardSpec &spec);
// What the ticket says, over the paper: texts, marks and the QR code.
void paintTicketFace(QPainter &painter, const TicketCardSpec &spec);
// The same clipped to `outline`, the era's outline of the card's height (the
// bench's naive form hands it one built afresh).
void paintTicketFace(QPainter &painter, const TicketCardSpec &spec, const QPainterPath &outline);
void paintTicketStamp(QPainter &painter, const TicketCardSpec &spec); // the stamp at its progress, or the slot
// The stamp (or slot) itself upright, at full strength, in its own box's coordinates.
void paintTicketStampMark(QPainter &painter, const TicketSkin &skin, TicketStampMark mark);
// The stamp's box in the card and the turn about its centre (degrees).
QRectF ticketStampRect(const TicketCardSpec &spec);
double ticketStampTurn(TicketEra era);
// The stub, `width` × 84.
void paintTicketStub(QPainter &painter, const TicketData &data, const TicketSkin &skin, double width);
// The stub's three left lines and its right two, as shown (tests).
struct TicketStubTexts {
    QString title, meta, completion, date, number;
};
TicketStubTexts ticketStubTexts(const TicketData &data);

// The QR symbol of a task's ticket code, built once per id and kept; throws
// QrEncodeException for an id no symbol can hold (the painter then leaves the
// code's place blank).
const QrCode &ticketQrCode(const QString &taskId);
// The symbol drawn into `box` (68 square): quiet margin 7, modules snapped
// to device pixels where the painter only scales and moves.
void paintTicketQr(QPainter &painter, const TicketSkin &skin, const QString &taskId, const QRectF &box);

class TicketLayerItem;

// A ticket as a QML item, 300 wide: C++ sets the ticket, QML the era and
// brightness, the progress and the tilt. The paper and face are one layer,
// the stamp and each sticker their own, so the stamp-in repaints no paper.
class TicketCardItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketCard)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era WRITE setEra NOTIFY skinChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY skinChanged FINAL)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(QPointF tilt READ tilt WRITE setTilt NOTIFY tiltChanged FINAL)
    Q_PROPERTY(int placeholderLines READ placeholderLines WRITE setPlaceholderLines NOTIFY ticketChanged FINAL)
    Q_PROPERTY(QString qrAccessibleName READ qrAccessibleName CONSTANT FINAL)

public:
    explicit TicketCardItem(QQuickItem *parent = nullptr);
    ~TicketCardItem() override;

    void setTicket(const TicketData &data);
    const TicketCardSpec &spec() const { return m_spec; }
    TicketEra era() const { return m_era; }
    bool dark() const { return m_dark; }
    double progress() const { return m_spec.progress; }
    QPointF tilt() const { return m_spec.tilt; }
    int placeholderLines() const { return m_spec.placeholderLines; }
    QString qrAccessibleName() const { return QStringLiteral("任务二维码"); }
    void setEra(TicketEra era);
    void setDark(bool dark);
    void setProgress(double progress);
    void setTilt(QPointF tilt);
    void setPlaceholderLines(int count);

    // The layers (tests): how often each has been painted, and the children.
    int shadowPaintCount() const;
    int facePaintCount() const;
    int stampPaintCount() const;
    QQuickItem *stampLayer() const;
    QQuickItem *qrItem() const { return m_qr; }
    TicketStickerStripItem *stickerStrip() const { return m_strip; }

signals:
    void ticketChanged();
    void skinChanged();
    void progressChanged();
    void tiltChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void relayout();
    void placeStamp();
    void applyAccessibility();

    TicketCardSpec m_spec;
    TicketEra m_era = TicketEra::modern;
    bool m_dark = false;
    TicketLayerItem *m_shadow = nullptr;
    QQuickItem *m_clip = nullptr;
    TicketLayerItem *m_face = nullptr;
    TicketLayerItem *m_stamp = nullptr;
    // What the shadow and the stamp were last painted for: they repaint only
    // for another skin or height, and another skin or mark.
    const TicketSkin *m_shadowSkin = nullptr;
    double m_shadowHeight = -1;
    const TicketSkin *m_stampSkin = nullptr;
    int m_stampMark = -1;
    QQuickItem *m_qr = nullptr;
    TicketStickerStripItem *m_strip = nullptr;
};

// A one-line stub, 84 tall, as wide as it is laid out.
class TicketStubItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketStub)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era WRITE setEra NOTIFY skinChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY skinChanged FINAL)

public:
    explicit TicketStubItem(QQuickItem *parent = nullptr);
    ~TicketStubItem() override;
    void setTicket(const TicketData &data);
    const TicketData &ticket() const { return m_data; }
    TicketEra era() const { return m_era; }
    bool dark() const { return m_dark; }
    void setEra(TicketEra era);
    void setDark(bool dark);
    int paintCount() const;

signals:
    void ticketChanged();
    void skinChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();

    TicketData m_data;
    TicketEra m_era = TicketEra::modern;
    bool m_dark = false;
    TicketLayerItem *m_layer = nullptr;
};

} // namespace orvane::tickets

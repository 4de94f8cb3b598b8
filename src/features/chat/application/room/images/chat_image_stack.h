#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// One card of an album's stack as it is drawn at a moment of a turn.
struct ImageStackCard {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(double x MEMBER x FINAL)
    Q_PROPERTY(double y MEMBER y FINAL)
    Q_PROPERTY(double rotation MEMBER rotation FINAL)
    Q_PROPERTY(double opacity MEMBER opacity FINAL)
    Q_PROPERTY(double shade MEMBER shade FINAL)
    Q_PROPERTY(double z MEMBER z FINAL)
    Q_PROPERTY(bool front MEMBER front FINAL)
    Q_PROPERTY(bool shown MEMBER shown FINAL)
    QML_VALUE_TYPE(imageStackCard)

public:
    int index = 0;       // into the album's messages
    double x = 0, y = 0; // offset from the centred rest place
    double rotation = 0; // radians, about the card's centre
    double opacity = 1;
    double shade = 0; // opacity of the black cover
    double z = 0;     // painting order: higher on top
    bool front = false;
    bool shown = true; // among the (at most four) cards drawn
    bool operator==(const ImageStackCard &) const = default;
};

// The fanned stack: up to four cards of an album of `count` images, front
// first, at turn progress t (0 at rest, 1 when the front card has reached
// the back) for cards of width `cardWidth`.
QList<ImageStackCard> imageStackCards(int count, int frontIndex, double t, double cardWidth);
// The card width for a window width: 74 %, clamped to 150..210.
double imageStackCardWidth(double windowWidth);

// An album in one message row: the front card, the turn in progress and the
// badge. A rightward drag turns the front card up to half way; the release
// commits when the card travelled more than 24 px or was flicked faster than
// 400 px/s, then the page animates `turn` to 1 (or back to 0) and calls
// settle(). With decorative motion off nothing moves but a committed swipe
// still advances.
class ChatImageStackModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged FINAL)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY geometryChanged FINAL)
    Q_PROPERTY(int frontIndex READ frontIndex NOTIFY frontChanged FINAL)
    Q_PROPERTY(double turn READ turn WRITE setTurn NOTIFY turnChanged FINAL)
    Q_PROPERTY(bool releasing READ releasing NOTIFY releasingChanged FINAL)
    Q_PROPERTY(bool commitPending READ commitPending NOTIFY releasingChanged FINAL)
    Q_PROPERTY(QList<orvane::chat::ImageStackCard> cards READ cards NOTIFY turnChanged FINAL)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY frontChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY frontChanged FINAL)

public:
    explicit ChatImageStackModel(QObject *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool motion() const { return m_motion; }
    void setMotion(bool motion);
    double cardWidth() const { return imageStackCardWidth(m_windowWidth); }
    double cardHeight() const { return cardWidth() * 1.12; }
    int frontIndex() const;
    double turn() const { return m_turn; }
    void setTurn(double turn);
    bool releasing() const { return m_releasing; }
    bool commitPending() const { return m_commit; }
    QList<ImageStackCard> cards() const;
    QString badgeText() const;
    QString accessibleName() const;

    // The drag: each step's horizontal movement, then its end or cancel.
    Q_INVOKABLE void dragBy(double dx);
    // True when the page should animate `turn` to commitPending ? 1 : 0 and
    // then call settle(); false when it has already settled.
    Q_INVOKABLE bool dragEnd(double velocityX);
    Q_INVOKABLE bool dragCancel();
    Q_INVOKABLE void settle();
    // The card of the album's image `index` among the cards, or a hidden one
    // when it is not drawn. `turn` is the model's own (the cards change with
    // it: pass it, so that a binding follows them).
    Q_INVOKABLE orvane::chat::ImageStackCard cardOf(int index, double turn) const;

signals:
    void countChanged();
    void geometryChanged();
    void frontChanged();
    void turnChanged();
    void releasingChanged();

private:
    bool release(bool commit);

    int m_count = 0;
    int m_front = 0;
    double m_windowWidth = 390;
    bool m_motion = true;
    double m_turn = 0;
    bool m_releasing = false;
    bool m_commit = false;
};

} // namespace orvane::chat

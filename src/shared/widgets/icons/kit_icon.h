#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The app's line icons, drawn as paths on a 24 × 24 grid scaled to the
// smaller side of the item and centred in it. Unknown names draw nothing.
//   kit:     close, chevron-right, back, check, copy, refresh, info, clock,
//            blocked, check-circle, question, plus, more, trash, share, send,
//            play, edit, star, star-filled, arrow-up-right, storage, logout,
//            error-outline, cloud-off
//   sign-in: envelope, envelope-unread, lock-reset, eye, eye-off, at
//   shell:   checklist, book, mail (with an unread mark), store, plus-bold,
//            terminal, palette
//   plaza:   bolt, group, search, scan, filter (also named tune)
//   chat:    sweep, tag, thinking, lock
// `size` is only the implicit size; an item given a width and height draws
// its icon at that size.
class KitIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    // Whether `name` is one of the icons above (controls that also take a
    // text glyph draw the glyph when it is not).
    Q_PROPERTY(bool known READ known NOTIFY nameChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged FINAL)

public:
    explicit KitIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &n);
    bool known() const;
    static bool has(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    double size() const { return m_size; }
    void setSize(double s);

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 18;
};

} // namespace orvane

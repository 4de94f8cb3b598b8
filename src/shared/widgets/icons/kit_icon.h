#pragma once

#include "shared/widgets/icons/glyph_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// The app's line icons, drawn as paths on a 24 × 24 grid scaled to the
// smaller side of the item and centred in it. Unknown names draw nothing.
//   kit:     close, chevron-right, back, check, copy, refresh, info, clock,
//            blocked, check-circle, question, plus, more, trash, share, send,
//            play, edit, star, star-filled, arrow-up-right, storage, logout,
//            error-outline, cloud-off, chevron-down, chevron-up, arrow-up,
//            arrow-down, folder, hourglass, donut (a share of a ring), radio,
//            radio-checked, torch, torch-on, lens,
//            arrow-forward, person, institution, image
//   reminders: today, calendar, inbox, flag, playlist-add
//   reminder cards: bell, snooze, chat-bubble; the due banner: bell-ringing
//   flows:   columns (at the same time), numbered-list (one after another),
//            tree (in a chosen order)
//   sign-in: envelope, envelope-unread, lock-reset, eye, eye-off, at
//   shell:   checklist, book, mail (with an unread mark), store, plus-bold,
//            terminal, palette
//   plaza:   bolt, group, search, scan, filter (also named tune)
//   chat:    sweep, tag, thinking, lock
//   annotation: pan-tool, gesture, north-east, crop-square, circle,
//            horizontal-rule, grid-on, text-fields, fit-screen, undo, watermark
//   reminder editor: alarm, repeat, flag-filled
//   permission guide: mic, wifi
// `size` is only the implicit size; an item given a width and height draws
// its icon at that size.
// The base is named in full: the QML type registrar matches base classes by full name.
class KitIcon : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT
    // Whether `name` is one of the icons above (controls that also take a
    // text glyph draw the glyph when it is not).
    Q_PROPERTY(bool known READ known NOTIFY nameChanged FINAL)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged FINAL)

public:
    explicit KitIcon(QQuickItem *parent = nullptr);

    bool known() const { return has(name()); }
    static bool has(const QString &name);
    double size() const { return m_size; }
    void setSize(double s);

signals:
    void sizeChanged();

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;

private:
    double m_size = 18;
};

} // namespace orvane

#pragma once

#include "features/chat/application/visuals/chat_visual_rules.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class ClockTimer;
}

namespace orvane::chat {

// The chat wallpaper of one preset: its fill, the doodle pattern and the
// brightness veil, filling the item. The pattern is laid out at the item's own
// size and rasterised on a worker at the window's pixel ratio (at most
// `pixelRatioCap`, never above 3); the bitmap is shared through the process's
// backdrop cache by rounded size, ratio and ink. A resize lays out anew only
// once the size has been still for `settleMs`; until then the bitmap in hand
// is drawn stretched to the new size. Until a first bitmap is there the
// wallpaper shows its fill alone.
//
// ChatBackdrop (QML) gives it the chosen settings and the palette.
class ChatWallpaper : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString presetId READ presetId WRITE setPresetId NOTIFY lookChanged FINAL)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground WRITE setPageBackground NOTIFY lookChanged FINAL)
    Q_PROPERTY(double pixelRatioCap READ pixelRatioCap WRITE setPixelRatioCap NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool patternReady READ patternReady NOTIFY patternReadyChanged FINAL)

public:
    // How long a size must stay still before the pattern is laid out for it.
    static constexpr int settleMs = 150;

    explicit ChatWallpaper(QQuickItem *parent = nullptr);
    ~ChatWallpaper() override;

    QString presetId() const { return m_presetId; }
    void setPresetId(const QString &id);
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor pageBackground() const { return m_pageBackground; }
    void setPageBackground(const QColor &color);
    double pixelRatioCap() const { return m_cap; }
    void setPixelRatioCap(double cap);

    const BackdropLook &look() const { return m_look; }
    bool isEmpty() const { return m_look.empty; }
    // A bitmap of the pattern is there to draw (or no pattern is wanted).
    bool patternReady() const { return !m_look.ink || !m_bitmap.isNull(); }
    // The bitmap drawn now, and the key it was made under: while a resize
    // settles, that of an earlier size.
    QImage bitmap() const { return m_bitmap; }
    QString bitmapKey() const { return m_bitmapKey; }
    // The pixel ratio the bitmap is made at: the window's, capped.
    double bitmapRatio() const;
    // The key of the bitmap the current size, ratio and ink call for.
    QString wantedKey() const;
    // The key of a bitmap being laid out on a worker, or empty.
    QString pendingKey() const { return m_pendingKey; }

signals:
    void lookChanged();
    void patternReadyChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &next, const QRectF &previous) override;

private:
    void relook();
    void fetchBitmap();
    void showBitmap(const QString &key, QImage image);

    QString m_presetId = QStringLiteral("canvas");
    double m_brightness = 0;
    bool m_dark = false;
    QColor m_pageBackground = Qt::white;
    double m_cap = 3;

    BackdropLook m_look;
    QImage m_bitmap;
    QString m_bitmapKey;
    QString m_pendingKey;
    std::unique_ptr<ClockTimer> m_settle;
    bool m_bitmapDirty = false;
    bool m_fillDirty = true;
};

} // namespace orvane::chat

#pragma once

#include "features/tickets/domain/ticket_models.h"
#include "features/tickets/presentation/sticker/sticker_style.h"
#include "shared/design/painted/painted_picture_item.h"

#include <QPointF>
#include <QTextLayout>
#include <QTransform>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QPainter;

namespace orvane::tickets {

// One laid-out text of a seal, in the 100-unit box: shaped once, drawn
// centred on a point (colour glyphs such as emoji included).
class SealText {
public:
    SealText(const QString &text, const QFont &font);
    // The laid-out width and height (the lines' full height).
    QSizeF size() const { return m_size; }
    // Draws the text with its box centred on centre, in the painter's pen.
    void draw(QPainter &painter, QPointF centre) const;
    // Some glyph comes from a colour face, which ignores the pen.
    bool hasColourGlyphs() const { return m_colourGlyphs; }

private:
    QTextLayout m_layout;
    QSizeF m_size;
    bool m_colourGlyphs = false;
};

// The texts of a sticker as laid out: a person's glyph or a bot's name.
struct StickerTextLayout {
    std::optional<SealText> glyph;
    QColor glyphColor;
    std::optional<SealText> name;
};

// The laid-out texts of one sticker, made when its glyph, font or colour
// (for a bot, its name) changes, never while painting.
struct StickerTexts {
    // A person's glyph (two lines for four Han characters) and its scale in
    // the 100-unit box.
    QString glyphText;
    double glyphScale = 1;
    // A bot's name (first two graphemes, "AI" without one) and its scale.
    QString botName;
    double nameScale = 1;
    // The glyph, font and colour (for a bot, the name) it was laid out for.
    bool bot = false;
    QString laidOutText;
    StickerFont laidOutFont = StickerFont::classic;
    QRgb laidOutColor = 0;
    // The outlines the painter fills, in the 100-unit box around the origin.
    std::shared_ptr<const StickerTextLayout> layout;

    static StickerTexts forPerson(const StickerStyle &style);
    static StickerTexts forBot(const QString &name);
    // Whether these texts still hold for the style (or the bot name): when
    // they do, laying them out again would give the same.
    bool holdsFor(const StickerStyle &style) const;
    bool holdsForBot(const QString &name) const;
};

// The glyph layout's text: four Han characters as two lines of two, anything
// else as it is; and a bot's name: the first two graphemes of the trimmed
// name, "AI" without one.
QString stickerGlyphText(const QString &glyph);
QString botNameText(const QString &name);
// The bot chip's seed: a hash of the user id (only its value modulo 40 turns
// the light).
int botSeed(const QString &userId);

// How far a tilt turns a sticker: radians per unit of tilt about the
// horizontal (aboutX) and vertical (aboutY) axis, the tilt clamped to ±limit,
// under a perspective entry. A ticket's sticker turns a little; the sticker
// editor's preview turns deeper.
struct StickerTurn {
    double perspective = 0.0012;
    double aboutX = 0.24;
    double aboutY = 0.28;
    double limit = 1.0;

    static constexpr StickerTurn editorPreview() { return {0.002, 0.34, 0.34, 1.2}; }
};

// A person's holographic seal or a bot's chip seal into a side × side square
// at the painter's origin. Tilt turns the light (each axis about −1..1); the
// engraving is drawn from an alpha mask kept per (shape, border, pixel size).
void paintStickerSeal(QPainter &painter, const StickerStyle &style, const StickerTexts &texts, double side,
                      QPointF tilt, const StickerTurn &turn = {});
void paintBotChipSeal(QPainter &painter, const QString &userId, const StickerTexts &texts, double side, QPointF tilt);
// The same seal drawn as paths on every paint, the engraving built afresh and
// stroked (the bench's naive form, and the reference the masks are held to).
void paintStickerSealUncached(QPainter &painter, const StickerStyle &style, const StickerTexts &texts, double side,
                              QPointF tilt, const StickerTurn &turn = {});
// The turn in perspective that a tilt gives a side × side sticker.
QTransform stickerTiltTransform(double side, QPointF tilt, const StickerTurn &turn = {});
// Engraving masks kept so far (per shape, border and pixel size).
int stickerMaskCacheSize();

// The accessible name of a signer's sticker: "<name>的确认贴纸", or for a bot
// "<name>的 Bot 确认印章".
QString stickerAccessibleName(const TicketSigner &signer);

// One signer's sticker. The sticker editor previews its draft with it: it
// sets userId, name, avatarPreset and sticker (the draft map) and tilts it.
class TicketStickerItem : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketSticker)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY signerChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY signerChanged FINAL)
    Q_PROPERTY(QString avatarPreset READ avatarPreset WRITE setAvatarPreset NOTIFY signerChanged FINAL)
    Q_PROPERTY(QVariantMap sticker READ sticker WRITE setSticker NOTIFY signerChanged FINAL)
    Q_PROPERTY(bool isBot READ isBot WRITE setIsBot NOTIFY signerChanged FINAL)
    Q_PROPERTY(QPointF tilt READ tilt WRITE setTilt NOTIFY tiltChanged FINAL)
    // The sticker editor's deeper turn (StickerTurn::editorPreview).
    Q_PROPERTY(bool deepTurn READ deepTurn WRITE setDeepTurn NOTIFY tiltChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY signerChanged FINAL)

public:
    explicit TicketStickerItem(QQuickItem *parent = nullptr);

    void setSigner(const TicketSigner &signer);
    const TicketSigner &signer() const { return m_signer; }
    const StickerStyle &style() const { return m_style; }

    QString userId() const { return m_signer.userId; }
    QString name() const { return m_signer.name; }
    QString avatarPreset() const { return m_signer.avatarPreset.value_or(QString()); }
    QVariantMap sticker() const;
    bool isBot() const { return m_signer.isBot; }
    QPointF tilt() const { return m_tilt; }
    bool deepTurn() const { return m_deepTurn; }
    void setDeepTurn(bool deep);
    QString accessibleName() const { return stickerAccessibleName(m_signer); }
    const StickerTexts &texts() const { return m_texts; }
    void setUserId(const QString &id);
    void setName(const QString &name);
    void setAvatarPreset(const QString &preset);
    void setSticker(const QVariantMap &sticker);
    void setIsBot(bool bot);
    void setTilt(QPointF tilt);

    void paint(QPainter *painter) override;

signals:
    void signerChanged();
    void tiltChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void resolve();
    void applyAccessibility();

    TicketSigner m_signer;
    StickerStyle m_style;
    StickerTexts m_texts;
    QPointF m_tilt;
    bool m_deepTurn = false;
};

// The signers of one receipt stamped onto the paper: at most three and a
// "+N" badge unless `showAll`; each lands as `progress` runs from 0 to 1.
// Children are positioned and turned by item transforms, so the stamp-in
// repaints nothing.
struct StickerStripPlacement {
    QPointF topLeft; // of the sticker's 60 × 60 cell, in the unscaled strip
    double opacity;
    double scale;
    double rotationDegrees;
};
// The strip's layout: natural size (W, H), the scale k, and each shown sticker.
struct StickerStripLayout {
    int shown = 0;
    int total = 0;
    QSizeF natural;
    double k = 1;
    QList<StickerStripPlacement> stickers;
    QString badge; // "+N" or empty
    double badgeOpacity = 0;
};
StickerStripLayout stickerStripLayout(int signerCount, bool showAll, double progress);
// The whole strip painted at its scaled size (goldens, image export).
void paintStickerStrip(QPainter &painter, const QList<TicketSigner> &signers, double progress, QPointF tilt,
                       bool showAll);

// The badge "+N", painted in a stadium of height 20 (the strip's own child).
class TicketStickerBadgeItem : public PaintedPictureItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit TicketStickerBadgeItem(QQuickItem *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    void paint(QPainter *painter) override;
    // The badge's size for its text.
    static QSizeF sizeFor(const QString &text);
    static void paintBadge(QPainter &painter, const QString &text);

private:
    QString m_text;
};

class TicketStickerStripItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketStickerStrip)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(QPointF tilt READ tilt WRITE setTilt NOTIFY tiltChanged FINAL)
    Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY showAllChanged FINAL)

public:
    explicit TicketStickerStripItem(QQuickItem *parent = nullptr);

    void setSigners(const QList<TicketSigner> &signers);
    const QList<TicketSigner> &signers() const { return m_signers; }
    // The children that show the stickers, first signer first, and the badge.
    const QList<TicketStickerItem *> &stickerItems() const { return m_stickers; }
    TicketStickerBadgeItem *badgeItem() const { return m_badge; }
    double progress() const { return m_progress; }
    QPointF tilt() const { return m_tilt; }
    bool showAll() const { return m_showAll; }
    void setProgress(double progress);
    void setTilt(QPointF tilt);
    void setShowAll(bool showAll);

signals:
    void progressChanged();
    void tiltChanged();
    void showAllChanged();

private:
    void rebuild();
    void relayout();

    QList<TicketSigner> m_signers;
    QQuickItem *m_content = nullptr; // the natural-size stack, scaled by k
    QList<TicketStickerItem *> m_stickers;
    TicketStickerBadgeItem *m_badge = nullptr;
    double m_progress = 0;
    QPointF m_tilt;
    bool m_showAll = false;
};

} // namespace orvane::tickets

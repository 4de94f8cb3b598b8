#pragma once

#include "features/chat/application/emoji/motion_plays.h"
#include "features/chat/domain/chat_emoji.h"
#include "shared/design/motion/animation_controller.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane::chat {

struct EmojiPlayer;

// One chat emoji as its vector animation, in a square of `size`. At rest it
// shows the emoji's rest frame; it plays once on load (autoplay), on a tap
// (interactive) and when its owner sets a new replay key. Until the animation
// has loaded, and when it cannot be loaded, it shows the emoji's glyph.
//
// Frames are painted on worker threads and reach the screen as textures; a
// view at rest costs no frames, keeps no timer and holds no animation: it
// keeps its rest frame and takes the animation up again for its next play or
// size. A play draws one unit of the shared motion budget for as long as it
// runs.
//
// QML: EmojiView { emoji: "e:red_heart"; size: 34 }
class EmojiView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString emoji READ emojiKey WRITE setEmojiKey NOTIFY emojiChanged FINAL)
    Q_PROPERTY(double size READ viewSize WRITE setViewSize NOTIFY sizeChanged FINAL)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY autoplayChanged FINAL)
    Q_PROPERTY(bool interactive READ isInteractive WRITE setInteractive NOTIFY interactiveChanged FINAL)
    Q_PROPERTY(QString replayKey READ replayKey WRITE setReplayKey NOTIFY replayKeyChanged FINAL)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadStateChanged FINAL)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY loadStateChanged FINAL)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged FINAL)

public:
    // The glyph stands in at this share of the view's size.
    static constexpr double glyphScale = 0.72;

    explicit EmojiView(QQuickItem *parent = nullptr);
    ~EmojiView() override;

    QString emojiKey() const;
    void setEmojiKey(const QString &key);
    std::optional<ChatEmoji> emoji() const { return m_emoji; }
    double viewSize() const { return m_size; }
    void setViewSize(double size);
    bool autoplay() const { return m_autoplay; }
    void setAutoplay(bool autoplay);
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive);
    QString replayKey() const { return m_replayKey; }
    void setReplayKey(const QString &key);

    bool isLoaded() const { return m_loaded; }
    bool hasFailed() const { return m_failed; }
    // This view holds a unit of the motion budget.
    bool isPlaying() const { return m_unit.held(); }
    // The progress (0..1) of the frame asked for last.
    double progress() const { return m_controller.value(); }
    double restProgress() const { return m_rest; }
    qint64 durationMs() const { return m_controller.duration(); }
    // Whether the glyph stands in now, and its font size in logical pixels.
    bool showsGlyph() const { return m_showsGlyph; }
    double glyphPixelSize() const { return glyphScale * m_size; }
    // The picture handed to the screen last (a frame or the glyph), in device pixels.
    QImage shownImage() const { return m_image; }
    // Whether this view holds its parsed animation now (only while it plays
    // or paints a frame).
    bool holdsAnimation() const { return m_player != nullptr; }
    // The parsed animations held now, over every view.
    static int animationsHeld();

    // Asks for one play; a forced play ignores the budget (a tap).
    void play(bool force);
    // What a tap does: a selection haptic and a forced play.
    Q_INVOKABLE void tap();

    // The folder the animation paths are read under; ":/" unless a test
    // points it elsewhere.
    static void setAssetRoot(const QString &root);
    static QString assetRoot();

signals:
    void emojiChanged();
    void sizeChanged();
    void autoplayChanged();
    void interactiveChanged();
    void replayKeyChanged();
    void loadStateChanged();
    void playingChanged();
    // A new picture was handed to the screen (tests wait on it).
    void imageChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();
    void onLoaded(std::shared_ptr<EmojiPlayer> player, QImage restFrame, int frameCount, double durationMs);
    void onLoadFailed(QImage glyph);
    void onRunEnded();
    void requestFrame();
    void startFrameJob(int frame, int pixels);
    void fetchPlayer();
    void releasePlayerAtRest();
    void showImage(QImage image, bool glyph);
    int pixelSize() const;
    int frameFor(double progress) const;
    void applyAccessibility();

    std::optional<ChatEmoji> m_emoji;
    double m_size = 34;
    bool m_autoplay = false;
    bool m_interactive = false;
    QString m_replayKey;

    bool m_complete = false;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_pendingPlay = false;
    bool m_pressed = false;
    double m_rest = 0;
    int m_frameCount = 0;
    int m_generation = 0;

    AnimationController m_controller{1000};
    MotionPlayUnit m_unit;
    std::shared_ptr<EmojiPlayer> m_player;

    // The frame on screen or on its way, and the one wanted next.
    bool m_jobRunning = false;
    bool m_playerLoading = false;
    int m_jobFrame = -1;
    int m_jobPixels = 0;
    int m_shownFrame = -1;
    int m_shownPixels = 0;

    QImage m_image;
    bool m_showsGlyph = false;
    bool m_imageDirty = false;
};

} // namespace orvane::chat

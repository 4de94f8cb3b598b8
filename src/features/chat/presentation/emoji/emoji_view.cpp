#include "features/chat/presentation/emoji/emoji_view.h"

#include "features/chat/application/emoji/emoji_rest_frames.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/painted/fresh_picture.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtQml/qqml.h>
#include <cmath>
#include <mutex>
#include <rlottie.h>

// The generated animations are compiled into the feature's resources; a
// static build links them only when something names their initialiser.
static void initEmojiAssets()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(emoji_assets);
        return true;
    }();
    Q_UNUSED(done);
}

namespace orvane::chat {

// One loaded animation, shared by the views of one emoji. Its frames are
// painted one at a time under the lock, whichever view asks.
struct EmojiPlayer {
    std::unique_ptr<rlottie::Animation> animation;
    std::mutex lock;
};

namespace {

QString &rootPath()
{
    static QString root = QStringLiteral(":/");
    return root;
}

// Two workers: a screen of emoji loads at once, and a worker is never the
// UI thread. The pool belongs to the application, so that its threads end
// (and their font caches go) before the process does.
QThreadPool &renderPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
        pool->setExpiryTimeout(5000);
    }
    return *pool;
}

QImage paintFrame(EmojiPlayer &player, int frame, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::lock_guard guard(player.lock);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(pixels), size_t(pixels),
                             size_t(image.bytesPerLine()));
    player.animation->renderSync(size_t(frame), surface);
    return image;
}

// The glyph centred in the square, at the stand-in share of its size.
QImage paintGlyph(const QString &glyph, int pixels)
{
    return paintFreshPicture(QSize(pixels, pixels), [&](QPainter &painter) {
        // The colour emoji font first: a text font's monochrome sign (a plain ❤)
        // would otherwise win for the few emoji that text fonts also carry.
        QFont font;
        font.setFamilies({QStringLiteral("Noto Color Emoji")});
        font.setPixelSize(std::max(1, int(std::lround(EmojiView::glyphScale * pixels))));
        painter.setFont(font);
        painter.drawText(QRect(0, 0, pixels, pixels), Qt::AlignCenter, glyph);
    });
}

struct LoadResult {
    std::shared_ptr<EmojiPlayer> player;
    QImage restFrame;
    int frameCount = 0;
    double durationMs = 0;
};

// The animations that views hold now, by path and content: views of one
// emoji share one parsed animation (a screen of the same emoji parses and
// decodes its picture once), and it goes with the last view that holds it.
// Not rlottie's own cache: that keys by path only, and a file may change
// under a path (a test's asset folder).
struct LoadedPlayers {
    std::mutex lock;
    QHash<QByteArray, std::weak_ptr<EmojiPlayer>> byContent;
};

LoadedPlayers &loadedPlayers()
{
    static LoadedPlayers players;
    return players;
}

std::shared_ptr<EmojiPlayer> sharedPlayer(const QString &path, const QByteArray &json)
{
    const QByteArray key = path.toUtf8() + '\0' + QCryptographicHash::hash(json, QCryptographicHash::Sha1);
    LoadedPlayers &players = loadedPlayers();
    {
        std::lock_guard guard(players.lock);
        if (std::shared_ptr<EmojiPlayer> held = players.byContent.value(key).lock())
            return held;
    }
    auto animation = rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), "", false);
    if (!animation || animation->totalFrame() == 0 || !(animation->duration() > 0))
        return nullptr;
    auto player = std::make_shared<EmojiPlayer>();
    player->animation = std::move(animation);
    std::lock_guard guard(players.lock);
    // Another worker may have parsed the same file meanwhile: one copy stays.
    if (std::shared_ptr<EmojiPlayer> held = players.byContent.value(key).lock())
        return held;
    for (auto it = players.byContent.begin(); it != players.byContent.end();)
        it = it->expired() ? players.byContent.erase(it) : std::next(it);
    players.byContent.insert(key, player);
    return player;
}

std::shared_ptr<EmojiPlayer> readPlayer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return sharedPlayer(path, file.readAll());
}

LoadResult loadAnimation(QString path, double rest, int pixels)
{
    LoadResult result;
    std::shared_ptr<EmojiPlayer> player = readPlayer(path);
    if (!player)
        return result;
    result.frameCount = int(player->animation->totalFrame());
    result.durationMs = player->animation->duration() * 1000.0;
    const int frame = std::clamp(int(std::lround(rest * (result.frameCount - 1))), 0, result.frameCount - 1);
    result.restFrame = paintFrame(*player, frame, pixels);
    result.player = std::move(player);
    return result;
}

} // namespace

int EmojiView::animationsHeld()
{
    LoadedPlayers &players = loadedPlayers();
    std::lock_guard guard(players.lock);
    int held = 0;
    for (const std::weak_ptr<EmojiPlayer> &player : std::as_const(players.byContent))
        held += !player.expired();
    return held;
}

void EmojiView::setAssetRoot(const QString &root)
{
    rootPath() = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QString EmojiView::assetRoot()
{
    return rootPath();
}

EmojiView::EmojiView(QQuickItem *parent) : QQuickItem(parent)
{
    initEmojiAssets();
    setFlag(ItemHasContents, true);
    setImplicitSize(m_size, m_size);
    setAcceptedMouseButtons(Qt::NoButton);
    m_controller.setOnValue([this] { requestFrame(); });
    m_controller.setOnFinished([this](bool) { onRunEnded(); });
}

EmojiView::~EmojiView()
{
    m_controller.setOnFinished({});
    m_controller.setOnValue({});
    // m_unit gives its unit back as it goes.
}

// ---- fields ---------------------------------------------------------------

QString EmojiView::emojiKey() const
{
    return m_emoji ? chatEmojiKey(*m_emoji) : QString();
}

void EmojiView::setEmojiKey(const QString &key)
{
    const std::optional<ChatEmoji> next = parseChatEmoji(key);
    if (!next && !key.isEmpty())
        qmlWarning(this) << "未知的表情：" << key;
    if (next == m_emoji)
        return;
    m_emoji = next;
    applyAccessibility();
    if (m_complete)
        reload();
    emit emojiChanged();
}

void EmojiView::setViewSize(double size)
{
    if (!(size >= 0) || size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    if (m_showsGlyph && m_emoji)
        showImage(paintGlyph(chatEmojiGlyph(*m_emoji), pixelSize()), true);
    requestFrame();
    update();
    emit sizeChanged();
}

void EmojiView::setAutoplay(bool autoplay)
{
    if (autoplay == m_autoplay)
        return;
    m_autoplay = autoplay;
    if (!m_complete)
        m_pendingPlay = autoplay;
    emit autoplayChanged();
}

void EmojiView::setInteractive(bool interactive)
{
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    setActiveFocusOnTab(interactive);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    applyAccessibility();
    emit interactiveChanged();
}

void EmojiView::setReplayKey(const QString &key)
{
    if (key == m_replayKey)
        return;
    m_replayKey = key;
    // Only an owner's change plays: the first value arrives with creation.
    if (m_complete && !key.isEmpty())
        play(false);
    emit replayKeyChanged();
}

// ---- life -----------------------------------------------------------------

void EmojiView::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    applyAccessibility();
    reload();
}

void EmojiView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        if (m_showsGlyph && m_emoji)
            showImage(paintGlyph(chatEmojiGlyph(*m_emoji), pixelSize()), true);
        requestFrame();
    }
}

void EmojiView::reload()
{
    // A run of the previous emoji ends here and gives its unit back.
    m_controller.stop();
    m_unit.release();
    ++m_generation;
    const bool wasLoaded = m_loaded || m_failed;
    m_loaded = false;
    m_failed = false;
    m_player.reset();
    m_jobRunning = false;
    m_playerLoading = false;
    m_shownFrame = -1;
    m_image = QImage();
    m_showsGlyph = false;
    m_imageDirty = true;
    update();
    if (wasLoaded)
        emit loadStateChanged();
    emit playingChanged();
    if (!m_emoji)
        return;

    const int generation = m_generation;
    const int pixels = pixelSize();
    const QString glyph = chatEmojiGlyph(*m_emoji);
    const QString path = rootPath() + chatEmojiAsset(*m_emoji);
    m_rest = emojiRestProgress(QFileInfo(path).completeBaseName().toStdString());

    // The glyph stands in while the animation loads.
    auto *glyphWatcher = new QFutureWatcher<QImage>(this);
    connect(glyphWatcher, &QFutureWatcherBase::finished, this, [this, glyphWatcher, generation] {
        glyphWatcher->deleteLater();
        if (generation != m_generation || m_loaded || !m_image.isNull())
            return;
        showImage(glyphWatcher->result(), true);
    });
    glyphWatcher->setFuture(QtConcurrent::run(&renderPool(), paintGlyph, glyph, pixels));

    auto *loadWatcher = new QFutureWatcher<LoadResult>(this);
    connect(loadWatcher, &QFutureWatcherBase::finished, this, [this, loadWatcher, generation, glyph] {
        loadWatcher->deleteLater();
        if (generation != m_generation)
            return;
        LoadResult result = loadWatcher->result();
        if (!result.player) {
            onLoadFailed(m_showsGlyph ? m_image : paintGlyph(glyph, pixelSize()));
            return;
        }
        onLoaded(std::move(result.player), std::move(result.restFrame), result.frameCount, result.durationMs);
    });
    loadWatcher->setFuture(QtConcurrent::run(&renderPool(), loadAnimation, path, m_rest, pixels));
}

void EmojiView::onLoaded(std::shared_ptr<EmojiPlayer> player, QImage restFrame, int frameCount, double durationMs)
{
    m_player = std::move(player);
    m_frameCount = frameCount;
    m_controller.setDuration(qint64(std::lround(durationMs)));
    m_loaded = true;
    m_shownFrame = frameFor(m_rest);
    m_shownPixels = restFrame.width();
    showImage(std::move(restFrame), false);
    m_controller.setValue(m_rest);
    emit loadStateChanged();
    if (m_pendingPlay) {
        m_pendingPlay = false;
        play(false);
    }
    releasePlayerAtRest();
}

void EmojiView::onLoadFailed(QImage glyph)
{
    m_failed = true;
    qWarning().noquote() << "表情动画无法加载，显示字符：" << (m_emoji ? chatEmojiAsset(*m_emoji) : QString());
    showImage(std::move(glyph), true);
    emit loadStateChanged();
}

// ---- playing --------------------------------------------------------------

void EmojiView::play(bool force)
{
    if (!m_loaded) {
        m_pendingPlay = true;
        return;
    }
    if (!AmbientMotion::enabled())
        return;
    if (!m_unit.held()) {
        if (!m_unit.acquire(force))
            return;
        emit playingChanged();
    }
    // The animation is read while the run's first frames are due.
    if (!m_player)
        fetchPlayer();
    m_controller.forward(0.0);
}

void EmojiView::tap()
{
    if (!m_interactive)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    play(true);
}

void EmojiView::onRunEnded()
{
    // A restart replaces the run without ending it; only a real end counts.
    if (!m_unit.held() || m_controller.isAnimating())
        return;
    m_unit.release();
    m_controller.setValue(m_rest);
    emit playingChanged();
    releasePlayerAtRest();
}

// ---- frames ---------------------------------------------------------------

int EmojiView::pixelSize() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    return std::max(1, int(std::ceil(m_size * ratio)));
}

int EmojiView::frameFor(double progress) const
{
    if (m_frameCount <= 0)
        return 0;
    return std::clamp(int(std::lround(progress * (m_frameCount - 1))), 0, m_frameCount - 1);
}

void EmojiView::requestFrame()
{
    if (!m_loaded)
        return;
    const int frame = frameFor(m_controller.value());
    const int pixels = pixelSize();
    if (m_jobRunning) {
        // Asked again when the frame on its way is there.
        return;
    }
    if (frame == m_shownFrame && pixels == m_shownPixels)
        return;
    if (!m_player) {
        // Asked again when the animation is there.
        fetchPlayer();
        return;
    }
    startFrameJob(frame, pixels);
}

// Takes the animation up again (shared with the views that hold it, else
// parsed anew) for a play or a frame at a new size.
void EmojiView::fetchPlayer()
{
    if (m_playerLoading || !m_emoji)
        return;
    m_playerLoading = true;
    const int generation = m_generation;
    auto *watcher = new QFutureWatcher<std::shared_ptr<EmojiPlayer>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_playerLoading = false;
        m_player = watcher->result();
        if (!m_player)
            return;
        requestFrame();
        // A play may have ended while it came: then it goes again at once.
        releasePlayerAtRest();
    });
    watcher->setFuture(QtConcurrent::run(&renderPool(), readPlayer, rootPath() + chatEmojiAsset(*m_emoji)));
}

// At rest, with its rest frame on screen, the view lets its animation go.
void EmojiView::releasePlayerAtRest()
{
    if (m_unit.held() || m_controller.isAnimating() || m_jobRunning || m_pendingPlay)
        return;
    if (m_shownFrame != frameFor(m_rest) || m_shownPixels != pixelSize())
        return;
    m_player.reset();
}

void EmojiView::startFrameJob(int frame, int pixels)
{
    m_jobRunning = true;
    m_jobFrame = frame;
    m_jobPixels = pixels;
    const int generation = m_generation;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_jobRunning = false;
        m_shownFrame = m_jobFrame;
        m_shownPixels = m_jobPixels;
        showImage(watcher->result(), false);
        requestFrame(); // the progress may have moved on meanwhile
        releasePlayerAtRest();
    });
    std::shared_ptr<EmojiPlayer> player = m_player;
    watcher->setFuture(
        QtConcurrent::run(&renderPool(), [player, frame, pixels] { return paintFrame(*player, frame, pixels); }));
}

void EmojiView::showImage(QImage image, bool glyph)
{
    m_image = std::move(image);
    m_showsGlyph = glyph;
    m_imageDirty = true;
    update();
    emit imageChanged();
}

QSGNode *EmojiView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_image.isNull() || !window()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGSimpleTextureNode *>(old);
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_imageDirty = true;
    }
    if (m_imageDirty) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageDirty = false;
    }
    const QRectF square((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    node->setRect(square);
    return node;
}

// ---- input ----------------------------------------------------------------

void EmojiView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void EmojiView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && contains(event->position());
    m_pressed = false;
    event->accept();
    if (tapped)
        tap();
}

void EmojiView::keyPressEvent(QKeyEvent *event)
{
    if (m_interactive &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        tap();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

void EmojiView::applyAccessibility()
{
    // The attached Accessible properties are reached through the QML context
    // the view was created in; a view made in C++ has none.
    QQmlContext *context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty ignored(this, QStringLiteral("Accessible.ignored"), context);
    if (ignored.isValid())
        ignored.write(!m_interactive);
    if (m_interactive) {
        QQmlProperty(this, QStringLiteral("Accessible.role"), context).write(int(QAccessible::Button));
        QQmlProperty(this, QStringLiteral("Accessible.name"), context)
            .write(QStringLiteral("表情：") + (m_emoji ? chatEmojiLabel(*m_emoji) : QString()));
    }
}

} // namespace orvane::chat

/*
 * Drives the page from opening to close. build fetches the batch and activates its first photo;
 * activation resets the view, waits for the decoded preview, loads it with the committed snapshot
 * into the one shared painter, then moves the preview window. Moving on or closing calls
 * commitCurrent before m_index changes or m_closed is set, because the commit files the painter's
 * content under the current photo. m_painterItemId says whose photo the painter really holds,
 * which can lag behind m_index during a load. Loads are coroutines that may outlast the
 * controller, so they test m_alive after each wait.
 */
#include "features/photo_annotate/application/continuous_annotate_page_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "core/platform/worker.h"
#include "core/time/clock.h"
#include "features/attachments/api/annotation_space_name.h"
#include "features/attachments/api/annotation_watermark.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "image_painter/annotation_image_source.h"
#include "image_painter/draw_image.h"
#include "image_painter/paint_info.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QFile>

namespace orvane::photoannotate {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;

QStringList continuousWatermarkLines(const PhotoWatermarkChoice &choice, const QDateTime &now,
                                     const std::optional<QString> &userName, const std::optional<QString> &spaceName)
{
    // The time crosses over as milliseconds since the epoch, so the zone carried by the QDateTime
    // has no effect on the lines.
    const Instant at{std::chrono::milliseconds(now.toMSecsSinceEpoch())};
    return attachments::annotationWatermarkLines(choice.time, choice.person, choice.org, at, userName, spaceName);
}

namespace {

// The photo's preview decoded, with its mosaic twin; throws with the reason.
struct DecodedPicture {
    QImage image;
    QImage mosaic;
};

// Runs on a worker thread and so works from the path alone, without touching the controller. What
// it throws surfaces in ensureLoaded at the co_await and becomes the photo's load error.
DecodedPicture decodePreview(const QString &path)
{
    QString error;
    QImage image = imagepainter::decodeAnnotationImage(path, &error);
    if (image.isNull())
        throw PhotoAnnotateException(error.isEmpty() ? QStringLiteral("图片无法解码") : error);
    QImage mosaic = imagepainter::buildMosaicImage(image);
    return DecodedPicture{std::move(image), std::move(mosaic)};
}

QString colorKey(int position)
{
    return QStringLiteral("continuous-color-%1").arg(position);
}

} // namespace

// The painter is a QObject child and is deleted with the controller. Each list model gets a
// function for the row's key and then its named roles; the three toolbar models share one row type
// but expose just the roles their kind fills in.
ContinuousAnnotatePageController::ContinuousAnnotatePageController()
    : m_painter(new imagepainter::ImagePainterController(this)),
      m_filmstrip([](const FilmstripThumbRow &r) { return r.itemId; },
                  {{"itemId", [](const FilmstripThumbRow &r) { return QVariant(r.itemId); }},
                   {"position", [](const FilmstripThumbRow &r) { return QVariant(r.position); }},
                   {"fileName", [](const FilmstripThumbRow &r) { return QVariant(r.fileName); }},
                   {"source", [](const FilmstripThumbRow &r) { return QVariant(r.source); }},
                   {"selected", [](const FilmstripThumbRow &r) { return QVariant(r.selected); }},
                   {"done", [](const FilmstripThumbRow &r) { return QVariant(r.done); }}}),
      m_tools([](const ContinuousToolRow &r) { return r.key; },
              {{"key", [](const ContinuousToolRow &r) { return QVariant(r.key); }},
               {"value", [](const ContinuousToolRow &r) { return QVariant(r.value); }},
               {"label", [](const ContinuousToolRow &r) { return QVariant(r.label); }},
               {"icon", [](const ContinuousToolRow &r) { return QVariant(r.icon); }},
               {"color", [](const ContinuousToolRow &r) { return QVariant(r.color); }},
               {"dotSize", [](const ContinuousToolRow &r) { return QVariant(r.dotSize); }},
               {"selected", [](const ContinuousToolRow &r) { return QVariant(r.selected); }}}),
      m_colors([](const ContinuousToolRow &r) { return r.key; },
               {{"key", [](const ContinuousToolRow &r) { return QVariant(r.key); }},
                {"value", [](const ContinuousToolRow &r) { return QVariant(r.value); }},
                {"label", [](const ContinuousToolRow &r) { return QVariant(r.label); }},
                {"color", [](const ContinuousToolRow &r) { return QVariant(r.color); }},
                {"selected", [](const ContinuousToolRow &r) { return QVariant(r.selected); }}}),
      m_widths([](const ContinuousToolRow &r) { return r.key; },
               {{"key", [](const ContinuousToolRow &r) { return QVariant(r.key); }},
                {"value", [](const ContinuousToolRow &r) { return QVariant(r.value); }},
                {"label", [](const ContinuousToolRow &r) { return QVariant(r.label); }},
                {"dotSize", [](const ContinuousToolRow &r) { return QVariant(r.dotSize); }},
                {"selected", [](const ContinuousToolRow &r) { return QVariant(r.selected); }}})
{
    connect(m_painter, &imagepainter::ImagePainterController::changed, this,
            &ContinuousAnnotatePageController::onPainterChanged);
}

// Coroutines still waiting hold their own copy of this shared flag. Once it is false they return
// without reading a member, which would be freed memory by then.
ContinuousAnnotatePageController::~ContinuousAnnotatePageController()
{
    *m_alive = false;
}

// Order matters here: the batch, channel and queue must be in place before activate, which starts
// loading at once. The returned 0 is constant, since the page's state is published through
// properties and their signals instead.
quint64 ContinuousAnnotatePageController::build(Ref &ref, QString opening)
{
    std::shared_ptr<ContinuousAnnotateOpenings> openings = ref.read(continuousAnnotateOpeningsProvider);
    const ContinuousAnnotateOpening batch = openings->openingFor(opening);
    m_items = batch.items;
    m_index = batch.startIndex;
    m_channel = ref.read(photoAnnotateChannelProvider);
    m_queue = ref.notifier(photoAnnotateControllerProvider);
    if (m_queue) {
        connect(m_queue, &PhotoAnnotateController::countsChanged, this,
                &ContinuousAnnotatePageController::queueChanged);
        connect(m_queue, &PhotoAnnotateController::changed, this, &ContinuousAnnotatePageController::refreshFilmstrip);
    }
    // Leaving the page any way at all keeps the current photo's change.
    QPointer<ContinuousAnnotatePageController> self(this);
    // The opening is dropped even if the controller is already gone, hence the captured store and
    // key. The commit is skipped when m_closed is set, because finishBatch and closePage are
    // reached with it already done or do it themselves.
    ref.onDispose([self, openings, opening] {
        openings->drop(opening);
        if (self && !self->m_closed) {
            self->commitCurrent();
            self->m_closed = true;
        }
        if (self)
            self->m_previews.clear();
    });
    refreshToolbar();
    refreshFilmstrip();
    if (!m_items.isEmpty())
        activate(m_index);
    return 0;
}

// Null for an empty batch. The pointer leads into m_items, which is assigned in build alone, so it
// holds for the rest of the page's life.
const PhotoAnnotateItem *ContinuousAnnotatePageController::currentItem() const
{
    if (m_index < 0 || m_index >= m_items.size())
        return nullptr;
    return &m_items[m_index];
}

QString ContinuousAnnotatePageController::counterText() const
{
    // Index 1 of five photos reads "2 / 5"; an empty batch reads "0 / 0".
    return QStringLiteral("%1 / %2").arg(m_items.isEmpty() ? 0 : m_index + 1).arg(count());
}

QString ContinuousAnnotatePageController::currentFileName() const
{
    const PhotoAnnotateItem *item = currentItem();
    return item ? item->fileName : QString();
}

ContinuousAnnotatePageController::BodyState ContinuousAnnotatePageController::bodyState() const
{
    const PhotoAnnotateItem *item = currentItem();
    if (!item)
        return BodyState::Loading;
    // The error is tested before the preview, and Ready needs the painter to hold this very photo.
    // Between a finished decode and loadIntoPainter the answer is still Loading, so another
    // photo's strokes are not presented as this one's.
    if (m_loadErrors.contains(item->id))
        return BodyState::Failed;
    if (m_previews.contains(item->id) && m_painterItemId == item->id)
        return BodyState::Ready;
    return BodyState::Loading;
}

QSizeF ContinuousAnnotatePageController::imageSize() const
{
    const PhotoAnnotateItem *item = currentItem();
    if (!item)
        return {};
    const auto it = m_previews.constFind(item->id);
    return it == m_previews.constEnd() ? QSizeF() : it->size;
}

bool ContinuousAnnotatePageController::showColors() const
{
    // Mosaic has no colour but does have a width, so it is excluded here and not in showWidths.
    return m_painter->mode() != PaintMode::Pan && m_painter->mode() != PaintMode::Mosaic;
}

bool ContinuousAnnotatePageController::showWidths() const
{
    return m_painter->mode() != PaintMode::Pan;
}

QString ContinuousAnnotatePageController::nextLabel() const
{
    if (isLast())
        return hasEdits() ? QStringLiteral("保存完成") : QStringLiteral("完成");
    return hasEdits() ? QStringLiteral("下一张") : QStringLiteral("跳过");
}

QString ContinuousAnnotatePageController::nextIcon() const
{
    return isLast() ? QStringLiteral("check") : QStringLiteral("arrow-forward");
}

ContinuousAnnotatePageController::QueueStatus ContinuousAnnotatePageController::queueStatus() const
{
    if (!m_queue)
        return QueueStatus::QueueNone;
    // Work in progress outranks failures, and failures outrank successes: with 2 pending, 1 failed
    // and 4 saved the status is QueueSaving and the text "保存中 (2)".
    if (m_queue->pendingCount() > 0)
        return QueueStatus::QueueSaving;
    if (m_queue->failedCount() > 0)
        return QueueStatus::QueueFailed;
    if (m_queue->succeededCount() > 0)
        return QueueStatus::QueueSaved;
    return QueueStatus::QueueNone;
}

QString ContinuousAnnotatePageController::queueText() const
{
    switch (queueStatus()) {
    case QueueStatus::QueueSaving:
        // The queue can be used without a null test in these cases, as queueStatus answers
        // QueueNone when there is none.
        return QStringLiteral("保存中 (%1)").arg(m_queue->pendingCount());
    case QueueStatus::QueueFailed:
        return QStringLiteral("%1 张未保存 · 重试").arg(m_queue->failedCount());
    case QueueStatus::QueueSaved:
        return QStringLiteral("已存 %1 张").arg(m_queue->succeededCount());
    case QueueStatus::QueueNone:
        break;
    }
    return {};
}

qint64 ContinuousAnnotatePageController::heldPreviewBytes() const
{
    qint64 bytes = 0;
    // Each preview counts twice over, once for the picture and once for its mosaic twin.
    for (const DecodedPreview &preview : m_previews)
        bytes += preview.image.sizeInBytes() + preview.mosaicImage.sizeInBytes();
    return bytes;
}

std::optional<AnnotationVectorSnapshot> ContinuousAnnotatePageController::committedSnapshot(const QString &itemId) const
{
    const auto it = m_edits.constFind(itemId);
    if (it == m_edits.constEnd())
        return std::nullopt;
    return *it;
}

void ContinuousAnnotatePageController::activate(int position)
{
    // The bounds test also covers retry on an empty batch, where position 0 is already out of
    // range.
    if (m_closed || position < 0 || position >= m_items.size())
        return;
    spawnDetached(this, activateAsync(position), "activate photo");
}

QCoro::Task<> ContinuousAnnotatePageController::activateAsync(int position)
{
    // False for the first activation and for a retry, where the index stays as it is and the
    // properties tied to indexChanged need no update.
    const bool moved = m_index != position;
    m_index = position;
    m_transform = QMatrix4x4();
    m_zoomed = false;
    if (moved)
        emit indexChanged();
    emit viewChanged();
    refreshFilmstrip();
    // A copy, since the coroutine may be suspended for long and the item must outlast the wait.
    const PhotoAnnotateItem item = m_items[position];
    if (m_previews.contains(item.id)) {
        loadIntoPainter(item);
    } else {
        // Until its preview is in, the painter keeps the photo it had; a
        // commit meanwhile records nothing for this one.
        emit bodyChanged();
        // The flag is copied into the coroutine's frame before waiting; reading m_alive itself
        // afterwards would already touch a destroyed object.
        std::shared_ptr<bool> alive = m_alive;
        co_await ensureLoaded(item);
        if (!*alive || m_closed)
            co_return;
        // The user may have moved on during the wait, so the index is compared again. ensureLoaded
        // normally has loaded the painter itself by now; doing it twice would load the committed
        // snapshot over strokes drawn since.
        if (m_index == position && m_previews.contains(item.id) && m_painterItemId != item.id)
            loadIntoPainter(item);
    }
    // A stale activation applies no window: it must not evict what is on screen.
    if (m_index == position)
        applyWindow(position);
    co_return;
}

// Fetches and decodes one photo's preview, for the current photo and for neighbours alike. The
// item is taken by value because the caller may be long gone when the coroutine resumes. The
// outcome lands in m_previews or m_loadErrors.
QCoro::Task<> ContinuousAnnotatePageController::ensureLoaded(PhotoAnnotateItem item)
{
    // At most one load runs per photo. A second caller returns at once without a result, and the
    // running load serves the current photo at its end. An earlier error does not stop a new try,
    // so a failed neighbour is tried again when the window next covers it.
    if (m_previews.contains(item.id) || m_loading.contains(item.id))
        co_return;
    m_loading.insert(item.id);
    if (m_loadErrors.remove(item.id) > 0) {
        // The photo on screen shows its spinner again while it is retried.
        const PhotoAnnotateItem *current = currentItem();
        if (current && current->id == item.id)
            emit bodyChanged();
    }
    std::shared_ptr<bool> alive = m_alive;
    // Holding the channel here keeps it alive through the request even if the controller goes away
    // meanwhile.
    std::shared_ptr<PhotoAnnotateChannel> channel = m_channel;
    try {
        auto asking = channel->getPreviewImage(item);
        const PhotoPreviewResult preview = co_await std::move(asking);
        const QString path = preview.previewPath;
        auto decoding = runOnWorker([path] { return decodePreview(path); });
        DecodedPicture picture = co_await std::move(decoding);
        if (!*alive || m_closed)
            co_return; // the pictures go with this frame
        // The original's size is kept when both sides are known: an original of 4000 x 3000 with a
        // 1600 x 1200 preview gives 4000 x 3000, while 0 x 0 falls back to 1600 x 1200. It is
        // worked out before the picture is moved away below.
        const QSizeF size = preview.originalWidth > 0 && preview.originalHeight > 0
                                ? QSizeF(preview.originalWidth, preview.originalHeight)
                                : QSizeF(picture.image.size());
        m_previews.insert(item.id, DecodedPreview{std::move(picture.image), std::move(picture.mosaic), size});
    } catch (const PhotoAnnotateException &error) {
        if (!*alive)
            co_return;
        // This message is kept as the photo's error without a log entry; the other kinds of
        // exception are logged too.
        m_loadErrors.insert(item.id, error.message());
    } catch (const std::exception &error) {
        if (!*alive)
            co_return;
        AppLogger::instance().warn(QStringLiteral("标注预览无法载入"), QString::fromUtf8(error.what()));
        m_loadErrors.insert(item.id, QString::fromUtf8(error.what()));
    } catch (...) {
        // Whatever else is thrown, the photo must not stay "loading" for good.
        if (!*alive)
            co_return;
        AppLogger::instance().warn(QStringLiteral("标注预览无法载入"));
        m_loadErrors.insert(item.id, QStringLiteral("图片加载失败"));
    }
    // Reached after success and failure alike. An id left in the set would make later calls return
    // early, and retry could not start a new load.
    m_loading.remove(item.id);
    // Looked up afresh, as the current photo may have changed during the waits. A neighbour's
    // preload ends here without any signal.
    const PhotoAnnotateItem *current = currentItem();
    if (m_closed || !current || current->id != item.id)
        co_return;
    // The current photo's activation may have found this load already running.
    if (m_previews.contains(item.id) && m_painterItemId != item.id)
        loadIntoPainter(item);
    else
        emit bodyChanged();
    co_return;
}

void ContinuousAnnotatePageController::applyWindow(int position)
{
    // At position 5 of 20 photos 3 to 8 may stay, while loads are started for 6, 7 and 4. Photos 3
    // and 8 remain only if they were decoded earlier. At position 0 the range shrinks to 0 to 3
    // and the loads to 1 and 2.
    QSet<QString> keep;
    for (int at = position - kKeepBehind; at <= position + kKeepAhead; ++at) {
        if (at >= 0 && at < m_items.size())
            keep.insert(m_items[at].id);
    }
    for (auto it = m_previews.begin(); it != m_previews.end();) {
        if (keep.contains(it.key()))
            ++it;
        else
            it = m_previews.erase(it);
    }
    // The two following photos come first, as the likelier step is forward. The loads are detached
    // and do not wait for one another.
    for (int at : {position + 1, position + 2, position - 1}) {
        if (at >= 0 && at < m_items.size())
            spawnDetached(this, ensureLoaded(m_items[at]), "preload photo");
    }
}

void ContinuousAnnotatePageController::loadIntoPainter(const PhotoAnnotateItem &item)
{
    // Callers make sure the preview is there; the hash's operator[] would otherwise insert an
    // empty one. The painter's id is set before bodyChanged goes out, because bodyState compares
    // it.
    const DecodedPreview &preview = m_previews[item.id];
    m_painterItemId = item.id;
    m_painter->loadForContinuous(committedSnapshot(item.id), preview.image, preview.mosaicImage, preview.size);
    emit bodyChanged();
}

// Stores the painter's content for the current photo and queues an export if it differs from the
// last commit. Draw and leave: one export. Return and leave untouched: none. Remove everything and
// leave: the stored edit goes and nothing is queued, though the id stays in m_exported.
void ContinuousAnnotatePageController::commitCurrent()
{
    const PhotoAnnotateItem *item = currentItem();
    // While the current photo's preview is not in, the painter shows another one.
    if (!item || m_painterItemId != item->id)
        return;
    const AnnotationVectorSnapshot snapshot = m_painter->captureSnapshot();
    if (snapshot.hasEdits()) {
        const auto last = m_edits.constFind(item->id);
        // Compared before the insert, which would overwrite the old snapshot and may invalidate
        // the iterator.
        const bool changed = last == m_edits.constEnd() || *last != snapshot;
        m_edits.insert(item->id, snapshot);
        if (changed && m_queue) {
            m_exported.insert(item->id);
            m_queue->enqueueExport(*item, snapshot);
        }
    } else {
        m_edits.remove(item->id);
    }
    refreshFilmstrip();
}

void ContinuousAnnotatePageController::goNext()
{
    if (m_closed || m_items.isEmpty())
        return;
    // The commit must precede activate, which changes m_index; after that the strokes would no
    // longer match the current photo.
    commitCurrent();
    if (m_index + 1 < m_items.size()) {
        activate(m_index + 1);
        return;
    }
    finishBatch();
}

// Expects the last photo to be committed already, as goNext does, so that its export is part of
// the pending count.
void ContinuousAnnotatePageController::finishBatch()
{
    // Only the error tone is shown on this desktop; the others are asked for
    // as the tool does everywhere.
    const int pending = m_queue ? m_queue->pendingCount() : 0;
    if (pending > 0)
        OrvaneToast::show(QStringLiteral("正在保存至「岚驿标注」"));
    else if (!m_exported.isEmpty())
        OrvaneToast::show(QStringLiteral("已保存至「岚驿标注」"), std::nullopt, OrvaneTone::aqua);
    // Set before the signal, so that anything the signal triggers, disposal included, finds the
    // page closed and does not commit again.
    m_closed = true;
    emit closeRequested();
}

void ContinuousAnnotatePageController::goPrev()
{
    if (m_closed || m_index <= 0)
        return;
    commitCurrent();
    activate(m_index - 1);
}

void ContinuousAnnotatePageController::jumpTo(int position)
{
    // Choosing the photo already shown returns before the commit, leaving its zoom and strokes
    // alone.
    if (m_closed || position == m_index || position < 0 || position >= m_items.size())
        return;
    commitCurrent();
    activate(position);
}

void ContinuousAnnotatePageController::closePage()
{
    if (m_closed)
        return;
    commitCurrent();
    m_closed = true;
    emit closeRequested();
}

bool ContinuousAnnotatePageController::handleKey(int key, int modifiers, bool autoRepeat)
{
    // A held arrow key would otherwise run through the batch, committing photo after photo.
    // Repeats are reported as not handled.
    if (autoRepeat)
        return false;
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // Further modifiers do not matter, so Ctrl+Shift+Z undoes as well. A plain Z falls through to
    // the switch and is left unhandled.
    if (key == Qt::Key_Z && (mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        m_painter->undo();
        return true;
    }
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goNext();
        return true;
    case Qt::Key_Left:
        goPrev();
        return true;
    case Qt::Key_Escape:
        closePage();
        return true;
    default:
        return false;
    }
}

void ContinuousAnnotatePageController::setTool(int mode)
{
    // Relies on Pan being the lowest and Text the highest mode; a mode added outside that range
    // would be refused here.
    if (mode < int(PaintMode::Pan) || mode > int(PaintMode::Text))
        return;
    m_painter->setMode(PaintMode(mode));
}

void ContinuousAnnotatePageController::setColorAt(int position)
{
    const QList<quint32> &palette = imagepainter::annotationPalette();
    // The position is the row value that refreshToolbar gave out; one outside the palette is
    // ignored.
    if (position >= 0 && position < palette.size())
        m_painter->setColor(palette[position]);
}

void ContinuousAnnotatePageController::setWidthAt(int position)
{
    const QList<double> &widths = imagepainter::annotationWidths();
    if (position >= 0 && position < widths.size())
        m_painter->setStrokeWidth(widths[position]);
}

void ContinuousAnnotatePageController::setView(const QMatrix4x4 &matrix, bool zoomed)
{
    // The comparison is exact, so viewChanged is sent for real changes and not when the same view
    // is set again.
    if (matrix == m_transform && zoomed == m_zoomed)
        return;
    m_transform = matrix;
    m_zoomed = zoomed;
    emit viewChanged();
}

// Remembers the choice, then builds the lines and gives them to the painter. With all three
// switches off the memory is emptied too, so watermarkChoice falls back to its default and the
// sheet next opens with all three on.
void ContinuousAnnotatePageController::applyWatermarkChoice(const PhotoWatermarkChoice &choice)
{
    if (m_closed)
        return;
    std::optional<PhotoWatermarkChoice> next;
    if (choice.any())
        next = choice;
    // Just the signal depends on a change. Applying the same choice again still goes on below and
    // renews the time in the watermark.
    if (next != m_watermarkChoice) {
        m_watermarkChoice = next;
        emit watermarkChoiceChanged();
    }
    if (!next) {
        m_painter->setWatermark(std::nullopt);
        return;
    }
    std::optional<QString> userName;
    std::optional<QString> spaceName;
    // The two lookups have separate try blocks, so a failure in one costs only its own line. An
    // unmounted controller skips both and can still give the time.
    if (mounted()) {
        try {
            const AuthController *auth = ref().notifier(authControllerProvider);
            if (auth) {
                if (const auto *session = auth->state().valueOrNull(); session && *session)
                    userName = (*session)->user.displayName;
            }
        } catch (const std::exception &error) {
            AppLogger::instance().warn(QStringLiteral("水印无法读取用户"), QString::fromUtf8(error.what()));
        }
        try {
            if (const auto space = ref().read(attachments::annotationSpaceNameProvider); space && *space)
                spaceName = **space;
        } catch (const std::exception &error) {
            AppLogger::instance().warn(QStringLiteral("水印无法读取岚驿"), QString::fromUtf8(error.what()));
        }
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count());
    const QStringList lines = continuousWatermarkLines(*next, now, userName, spaceName);
    // A watermark of no line is none.
    m_painter->setWatermark(lines.isEmpty()
                                ? std::nullopt
                                : std::optional<imagepainter::WatermarkSpec>(imagepainter::WatermarkSpec{lines}));
}

void ContinuousAnnotatePageController::applyWatermarkAnswer(int lines)
{
    PhotoWatermarkChoice choice;
    // The bits are 1, 2 and 4: an answer of 5 turns on time and org and leaves person off, and 0
    // removes the watermark. watermarkAnswer packs the switches the same way.
    choice.time = lines & kWatermarkTime;
    choice.person = lines & kWatermarkPerson;
    choice.org = lines & kWatermarkOrg;
    applyWatermarkChoice(choice);
}

int ContinuousAnnotatePageController::watermarkAnswer(bool time, bool person, bool org) const
{
    return (time ? kWatermarkTime : 0) | (person ? kWatermarkPerson : 0) | (org ? kWatermarkOrg : 0);
}

QString ContinuousAnnotatePageController::watermarkApplyLabel(bool time, bool person, bool org) const
{
    return time || person || org ? QStringLiteral("应用水印") : QStringLiteral("不加水印");
}

void ContinuousAnnotatePageController::editWatermark()
{
    if (!m_closed)
        emit watermarkAsked();
}

void ContinuousAnnotatePageController::askPlaceText(QPointF point)
{
    if (m_closed)
        return;
    // Kept until answerPlaceText, since the dialog returns only the text.
    m_textPoint = point;
    emit placeTextAsked();
}

void ContinuousAnnotatePageController::askEditText(int index)
{
    // beginEditText must accept the index first; m_textIndex then still points at the previous
    // caption if it refuses.
    if (m_closed || !beginEditText(index))
        return;
    m_textIndex = index;
    emit editTextAsked(m_editingText);
}

void ContinuousAnnotatePageController::addText(QPointF point, const QString &text)
{
    // Trimming serves the blank test alone; the text is passed on with its spaces.
    if (m_closed || text.trimmed().isEmpty())
        return;
    m_painter->addText(point, text);
}

bool ContinuousAnnotatePageController::beginEditText(int index)
{
    const QList<imagepainter::PaintInfo> &items = m_painter->items();
    if (index < 0 || index >= items.size() || items[index].mode != PaintMode::Text)
        return false;
    m_editingText = items[index].text;
    emit textEditChanged();
    return true;
}

void ContinuousAnnotatePageController::editText(int index, const QString &text)
{
    // The index is tested again because the painter's list may have become shorter while the
    // dialog was open, for instance through undo.
    if (m_closed || index < 0 || index >= m_painter->items().size())
        return;
    m_painter->editText(index, text);
}

void ContinuousAnnotatePageController::onPainterChanged()
{
    // The rows are rebuilt first, so that listeners of painterStateChanged find the selection up
    // to date.
    refreshToolbar();
    emit painterStateChanged();
}

void ContinuousAnnotatePageController::refreshFilmstrip()
{
    std::vector<FilmstripThumbRow> rows;
    rows.reserve(size_t(m_items.size()));
    for (int at = 0; at < m_items.size(); ++at) {
        const PhotoAnnotateItem &item = m_items[at];
        FilmstripThumbRow row;
        row.itemId = item.id;
        row.position = at;
        row.fileName = item.fileName;
        row.source = item.sourcePath;
        row.selected = at == m_index;
        // Any of three sources marks a photo as done. m_exported keeps the mark after
        // commitCurrent has removed an emptied edit, and the queue adds photos it knows as
        // annotated itself.
        row.done =
            m_exported.contains(item.id) || m_edits.contains(item.id) || (m_queue && m_queue->isAnnotated(item.id));
        rows.push_back(row);
    }
    m_filmstrip.apply(rows);
}

void ContinuousAnnotatePageController::refreshToolbar()
{
    std::vector<ContinuousToolRow> tools;
    for (const imagepainter::AnnotationTool &tool : imagepainter::annotationTools()) {
        ContinuousToolRow row;
        row.key = QStringLiteral("continuous-tool-") + imagepainter::paintModeName(tool.mode);
        // The value comes back through setTool as the mode; for colours and widths it is the list
        // position instead.
        row.value = int(tool.mode);
        row.label = tool.label;
        // Turns a name like "arrow_forward" into "arrow-forward". The copy is needed because
        // replace changes the string in place.
        row.icon = QString(tool.icon).replace(QLatin1Char('_'), QLatin1Char('-'));
        row.selected = m_painter->mode() == tool.mode;
        tools.push_back(row);
    }
    m_tools.apply(tools);

    std::vector<ContinuousToolRow> colors;
    const QList<quint32> &palette = imagepainter::annotationPalette();
    for (int at = 0; at < palette.size(); ++at) {
        ContinuousToolRow row;
        row.key = colorKey(at);
        row.value = at;
        row.color = QColor::fromRgba(palette[at]);
        // HexRgb leaves the alpha out: 0xFFFF3B30 is labelled "颜色 #FF3B30", while the dot's colour
        // keeps its alpha.
        row.label = QStringLiteral("颜色 %1").arg(row.color.name(QColor::HexRgb).toUpper());
        row.selected = m_painter->color() == palette[at];
        colors.push_back(row);
    }
    m_colors.apply(colors);

    std::vector<ContinuousToolRow> widths;
    const QList<double> &settings = imagepainter::annotationWidths();
    for (int at = 0; at < settings.size(); ++at) {
        ContinuousToolRow row;
        row.key = QStringLiteral("continuous-width-%1").arg(at);
        row.value = at;
        // The dot is drawn larger than the stroke: a width of 4 gives 8.4.
        row.dotSize = settings[at] * 2.1;
        row.label = QStringLiteral("粗细 %1").arg(settings[at]);
        // Exact comparison of doubles works for widths set through setWidthAt, which takes them
        // from this same list.
        row.selected = m_painter->strokeWidth() == settings[at];
        widths.push_back(row);
    }
    m_widths.apply(widths);
}

} // namespace orvane::photoannotate

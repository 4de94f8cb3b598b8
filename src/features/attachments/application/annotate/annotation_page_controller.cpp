/*
 * Runs the page on which one picture is annotated, from opening it to handing back a PNG. build()
 * splits the key and starts runLoad(), which decodes on a worker and gives the picture to the
 * painter. User actions go to the painter, whose changed signal returns through followPainter() to
 * refresh the toolbar rows and flags. finish() exports through runFinish(), and closeRequested
 * carries either a result or an empty one. Both coroutines can outlive the page, so they check a
 * QPointer after waiting and before touching members.
 */
#include "features/attachments/application/annotate/annotation_page_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/platform/private_files.h"
#include "core/platform/worker.h"
#include "core/time/clock.h"
#include "features/attachments/api/annotation_watermark.h"
#include "features/attachments/api/attachment_repository.h"
#include "image_painter/annotation_image_source.h"
#include "image_painter/draw_image.h"
#include "image_painter/paint_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <chrono>
#include <tuple>

namespace orvane::attachments {
namespace {

Q_LOGGING_CATEGORY(lcAnnotate, "orvane.attachments.annotate")

using imagepainter::PaintMode;

const QString kCannotOpen = QStringLiteral("图片无法打开");

bool refusedInName(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Control characters and DEL are refused along with the listed punctuation; everything else
    // passes, so Chinese names stay readable.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c);
}

// The kit's icon of a tool ("pan_tool" is drawn as "pan-tool").
QString kitIconOf(const QString &material)
{
    QString name = material;
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return name;
}

// What the worker hands back. A null image means failure, with error giving the reason; mosaic is
// built only from a decoded image.
struct LoadedPicture {
    QImage image;
    QImage mosaic;
    QString error;
};

LoadedPicture loadPicture(const QString &path)
{
    LoadedPicture out;
    out.image = imagepainter::decodeAnnotationImage(path, &out.error);
    if (!out.image.isNull())
        out.mosaic = imagepainter::buildMosaicImage(out.image);
    return out;
}

// Writes into the work folder (mode 700) through a temporary name, flushed,
// then renamed into place. The path written, or an exception.
QString writeAnnotated(const QString &directory, const QString &fileName, const QByteArray &bytes)
{
    QString error;
    // Failures leave as exceptions, which runFinish() catches around its wait for the worker.
    if (!ensurePrivateDir(directory, &error))
        throw std::runtime_error("work folder not made: " + error.toStdString());
    const QString target = QDir(directory).filePath(fileName);
    if (!writeFileAtomically(target, bytes, &error))
        throw std::runtime_error("annotated picture not written: " + error.toStdString());
    return target;
}

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

auto toolRoles()
{
    // One role carries the whole row value, so a delegate reads key, label and the rest from
    // "row".
    return std::vector<KeyedListModel<AnnotationToolRow>::Role>{
        {"row", [](const AnnotationToolRow &r) { return QVariant::fromValue(r); }}};
}

auto settingRoles()
{
    return std::vector<KeyedListModel<AnnotationSettingRow>::Role>{
        {"row", [](const AnnotationSettingRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

// Works on the last component only: "C:\pics\photo.v2.jpg" becomes "photo.v2.jpg", loses its last
// extension and ends as "photo.v2-标注.png". Both slash kinds are cut whatever the platform.
QString annotatedResultName(const QString &fileName)
{
    QString name = fileName;
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts a hidden name, not an extension, so ".png" keeps its whole text
    // as the base.
    QString base = dot > 0 ? name.left(dot) : name;
    for (QChar &c : base) {
        if (refusedInName(c))
            c = QLatin1Char('_');
    }
    // Trimming comes after the replacement, so a tab has already become "_" and stays. A name with
    // nothing left, such as "pics/", takes the fallback below.
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("附件");
    // Room for the suffix within 255 bytes.
    while (base.toUtf8().size() > 200)
        base.chop(1);
    // The suffix is 11 bytes in UTF-8 (each Chinese character takes three), so the longest result
    // is 211 bytes.
    return base + QStringLiteral("-标注.png");
}

// The length prefix makes the split unambiguous even when the path contains a colon: "/a:b.png"
// with the name "b.png" gives "8:/a:b.pngb.png".
QString annotationPageKey(const QString &path, const QString &fileName)
{
    return QString::number(path.size()) + QLatin1Char(':') + path + fileName;
}

std::pair<QString, QString> annotationPageOpening(const QString &key)
{
    // The first colon is the one that ends the length, as digits alone stand before it. For
    // "8:/a:b.pngb.png" it is at 1, so the path is the 8 units from 2 and the name starts at 10.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    bool ok = false;
    const qsizetype length = colon > 0 ? key.left(colon).toLongLong(&ok) : -1;
    // "C:/x.png" is caught here, since "C" is no number, and comes back whole as the path. So does
    // a key whose stated length runs past its end.
    if (!ok || length < 0 || colon + 1 + length > key.size())
        return {key, QString()};
    return {key.mid(colon + 1, length), key.mid(colon + 1 + length)};
}

AnnotationPageController::AnnotationPageController()
    : m_painter(new imagepainter::ImagePainterController(this)),
      m_tools([](const AnnotationToolRow &r) { return r.key; }, toolRoles()),
      m_palette([](const AnnotationSettingRow &r) { return r.key; }, settingRoles()),
      m_widths([](const AnnotationSettingRow &r) { return r.key; }, settingRoles())
{
    connect(m_painter, &imagepainter::ImagePainterController::changed, this, &AnnotationPageController::followPainter);
    // Starting from the painter's own mode keeps the first change from being reported as a mode
    // switch that never happened.
    m_shownMode = m_painter->mode();
    refreshRows();
}

AnnotationPageController::~AnnotationPageController() = default;

// The page's state is published through properties and signals, so the notifier's own value is a
// constant 0. The path must be split out before runLoad() is given it.
quint64 AnnotationPageController::build(Ref &ref, QString key)
{
    std::tie(m_path, m_fileName) = annotationPageOpening(key);
    m_workDirectory = ref.read(attachmentRepositoryProvider)->workDirectory();
    spawnDetached(this, runLoad(m_path), "load the picture to annotate");
    return 0;
}

QCoro::Task<> AnnotationPageController::runLoad(QString path)
{
    // The page may be destroyed while the worker decodes; this pointer then turns null, whereas a
    // plain this would dangle.
    QPointer<AnnotationPageController> self(this);
    LoadedPicture picture;
    try {
        // The lambda owns a copy of the path and touches no member, so the worker thread shares
        // nothing with the page.
        auto load = [path] { return loadPicture(path); };
        QCoro::Task<LoadedPicture> loading = runOnWorker(std::move(load));
        picture = co_await std::move(loading);
    } catch (const std::exception &e) {
        // The image is still null here, so an exception and a failed decode take the same branch
        // below.
        picture.error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return; // the page closed: the pictures go with this frame
    if (picture.image.isNull()) {
        qCWarning(lcAnnotate) << "picture not opened:" << picture.error;
        // The page shows one fixed message; the detailed reason goes to the log only.
        self->m_loadError = kCannotOpen;
    } else {
        self->m_painter->setImage(std::move(picture.image), std::move(picture.mosaic));
    }
    // Cleared after the picture or the error is in place, so a single loadChanged reports loading,
    // loaded, loadError and imageSize in agreement.
    self->m_loading = false;
    emit self->loadChanged();
}

bool AnnotationPageController::settingsShown() const
{
    return m_painter->mode() != PaintMode::Pan;
}

bool AnnotationPageController::paletteShown() const
{
    return settingsShown() && m_painter->mode() != PaintMode::Mosaic;
}

bool AnnotationPageController::textHintShown() const
{
    return m_painter->mode() == PaintMode::Text;
}

QString AnnotationPageController::doneLabel() const
{
    return m_exporting ? QStringLiteral("正在生成…") : QStringLiteral("完成");
}

// Splits the painter's one changed signal into modeChanged and itemsChanged. Rows are refreshed
// first, so handlers of either signal already see the new selection.
void AnnotationPageController::followPainter()
{
    refreshRows();
    if (m_painter->mode() != m_shownMode) {
        m_shownMode = m_painter->mode();
        emit modeChanged();
    }
    const bool hasItems = !m_painter->items().isEmpty();
    // Only the step between empty and not empty matters to canUndo and canClear: going from three
    // items to four emits nothing.
    if (hasItems != m_shownItems) {
        m_shownItems = hasItems;
        emit itemsChanged();
    }
}

// Rebuilds all three lists from the painter's current mode, colour and width; no selection is
// stored here, so the toolbar cannot drift from the painter.
void AnnotationPageController::refreshRows()
{
    std::vector<AnnotationToolRow> tools;
    for (const imagepainter::AnnotationTool &tool : imagepainter::annotationTools()) {
        AnnotationToolRow row;
        row.mode = int(tool.mode);
        row.key = QStringLiteral("annotation-tool-") + imagepainter::paintModeName(tool.mode);
        row.label = tool.label;
        row.icon = kitIconOf(tool.icon);
        row.selected = tool.mode == m_painter->mode();
        tools.push_back(row);
    }
    m_tools.apply(std::move(tools));

    std::vector<AnnotationSettingRow> swatches;
    const QList<quint32> &colors = imagepainter::annotationPalette();
    for (int i = 0; i < colors.size(); ++i) {
        AnnotationSettingRow row;
        row.index = i;
        row.key = QStringLiteral("annotation-color-") + QString::number(i);
        // fromRgba keeps the alpha byte of the palette entry, which fromRgb would drop.
        row.color = QColor::fromRgba(colors.at(i));
        row.selected = colors.at(i) == m_painter->color();
        swatches.push_back(row);
    }
    m_palette.apply(std::move(swatches));

    std::vector<AnnotationSettingRow> dots;
    const QList<double> &widths = imagepainter::annotationWidths();
    for (int i = 0; i < widths.size(); ++i) {
        AnnotationSettingRow row;
        row.index = i;
        row.key = QStringLiteral("annotation-width-") + QString::number(i);
        row.diameter = 2.4 * widths.at(i);
        // Exact comparison of doubles works because selectWidth() passes on a value taken from
        // this same list.
        row.selected = widths.at(i) == m_painter->strokeWidth();
        dots.push_back(row);
    }
    m_widths.apply(std::move(dots));
}

void AnnotationPageController::setTransform(const QMatrix4x4 &matrix, bool zoomed)
{
    // An unchanged pair is dropped, so a canvas that echoes back the transform it was given does
    // not start a loop of signals.
    if (matrix == m_transform && zoomed == m_zoomed)
        return;
    m_transform = matrix;
    m_zoomed = zoomed;
    emit transformChanged();
}

void AnnotationPageController::resetZoom()
{
    setTransform(QMatrix4x4(), false);
}

void AnnotationPageController::selectTool(int mode)
{
    // The number comes from QML, so it is looked up among the known tools instead of being cast;
    // an unknown one changes nothing.
    for (const imagepainter::AnnotationTool &tool : imagepainter::annotationTools()) {
        if (int(tool.mode) == mode) {
            m_painter->setMode(tool.mode);
            return;
        }
    }
}

void AnnotationPageController::selectColor(int index)
{
    const QList<quint32> &colors = imagepainter::annotationPalette();
    if (index >= 0 && index < colors.size())
        m_painter->setColor(colors.at(index));
}

void AnnotationPageController::selectWidth(int index)
{
    const QList<double> &widths = imagepainter::annotationWidths();
    if (index >= 0 && index < widths.size())
        m_painter->setStrokeWidth(widths.at(index));
}

void AnnotationPageController::undo()
{
    m_painter->undo();
}

void AnnotationPageController::clear()
{
    m_painter->clear();
}

void AnnotationPageController::confirmWatermark(bool time, bool person, bool org)
{
    const WatermarkChoice choice{time, person, org};
    // All switches off is stored as no choice, so watermarkChosen turns false and the presets
    // return to all on.
    const std::optional<WatermarkChoice> next = choice.any() ? std::optional(choice) : std::nullopt;
    const bool changed = next != m_choice;
    m_choice = next;
    // Renewed on every confirmation, even of the same choice, and before applyWatermark() reads
    // it. watermarkChanged reports the choice alone.
    m_watermarkTime = nowInstant();
    if (changed)
        emit watermarkChanged();
    applyWatermark();
}

QString AnnotationPageController::watermarkApplyLabel(bool time, bool person, bool org) const
{
    return time || person || org ? QStringLiteral("应用水印") : QStringLiteral("不加水印");
}

int AnnotationPageController::watermarkAnswer(bool time, bool person, bool org) const
{
    // The switches become bits, so time and org without person give 1 | 4 = 5.
    return (time ? TimeSwitch : 0) | (person ? PersonSwitch : 0) | (org ? OrgSwitch : 0);
}

void AnnotationPageController::confirmWatermarkAnswer(int answer)
{
    // 0 is a real answer that removes the watermark; only numbers outside 0 to 7 are ignored.
    if (answer < 0 || answer > (TimeSwitch | PersonSwitch | OrgSwitch))
        return;
    confirmWatermark(answer & TimeSwitch, answer & PersonSwitch, answer & OrgSwitch);
}

void AnnotationPageController::applyWatermark()
{
    if (!m_choice) {
        m_painter->setWatermark(std::nullopt);
        return;
    }
    // A name that cannot be found stays empty and is passed on as such to
    // annotationWatermarkLines().
    std::optional<QString> userName, spaceName;
    if (m_choice->person) {
        const auto auth = ref().read(authControllerProvider);
        // Two tests are needed: the provider may hold no value yet, or hold one without a session.
        if (const auto *session = auth.valueOrNull(); session && *session)
            userName = (*session)->user.displayName;
    }
    if (m_choice->org) {
        const auto name = ref().read(annotationSpaceNameProvider);
        if (name && *name)
            spaceName = **name;
    }
    m_painter->setWatermark(imagepainter::WatermarkSpec{annotationWatermarkLines(
        m_choice->time, m_choice->person, m_choice->org, m_watermarkTime.value_or(nowInstant()), userName, spaceName)});
}

void AnnotationPageController::askPlaceText(QPointF imagePoint)
{
    // The point waits here while the dialog is open; asking again before an answer replaces it.
    m_pendingPlace = imagePoint;
    emit placeTextAsked();
}

void AnnotationPageController::askEditText(int index)
{
    const QList<imagepainter::PaintInfo> &items = m_painter->items();
    // The index comes from the canvas, so it is checked for range before the item is read; items
    // other than captions are not editable.
    if (index < 0 || index >= items.size() || items.at(index).mode != PaintMode::Text)
        return;
    m_pendingEdit = index;
    emit editTextAsked(items.at(index).text);
}

void AnnotationPageController::answerPlaceText(const QString &text)
{
    // Taking the point out of the member makes each request good for one answer. A blank answer
    // uses it up too, and a second answer finds nothing.
    const std::optional<QPointF> point = std::exchange(m_pendingPlace, std::nullopt);
    if (!point || text.trimmed().isEmpty())
        return;
    m_painter->addText(*point, text.trimmed());
}

void AnnotationPageController::answerEditText(const QString &text)
{
    const std::optional<int> index = std::exchange(m_pendingEdit, std::nullopt);
    // The caption may have gone while the dialog was open (an undo).
    if (!index || *index >= m_painter->items().size())
        return;
    // Unlike answerPlaceText(), a blank answer is passed on, as an empty text, because here it
    // means removing the caption.
    m_painter->editText(*index, text.trimmed());
}

void AnnotationPageController::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

void AnnotationPageController::finish()
{
    if (m_exporting)
        return;
    if (!m_painter->hasEdits()) {
        emit closeRequested(AnnotationPageResult{});
        return;
    }
    // Set before the coroutine starts, so a second press meets the check above and cannot start
    // another export.
    setExporting(true);
    spawnDetached(this, runFinish(), "export the annotated picture");
}

void AnnotationPageController::cancel()
{
    emit closeRequested(AnnotationPageResult{});
}

QCoro::Task<> AnnotationPageController::runFinish()
{
    QPointer<AnnotationPageController> self(this);
    // The directory and names are copied before the first wait, so the later steps need no member
    // of a page that may be gone.
    const QString directory = m_workDirectory;
    const QString resultName = annotatedResultName(m_fileName);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::instance().now().time_since_epoch()).count();
    // The file on disk is named by the clock's microseconds, apart from the name shown to the
    // user: photo.jpg may be stored as annotated-1700000000000000.png and handed back as
    // "photo-标注.png".
    const QString diskName = QStringLiteral("annotated-%1.png").arg(micros);
    std::optional<QString> written;
    try {
        QCoro::Task<std::optional<QByteArray>> exporting = m_painter->exportImage();
        std::optional<QByteArray> png = co_await std::move(exporting);
        if (!self)
            co_return;
        // No data and empty data both count as failure, so an empty file is not written.
        if (!png || png->isEmpty())
            throw std::runtime_error("no PNG");
        const QByteArray bytes = std::move(*png);
        // The lambda holds its own copies for the worker; the QByteArray is implicitly shared, so
        // its pixels are not duplicated.
        auto write = [directory, diskName, bytes] { return writeAnnotated(directory, diskName, bytes); };
        QCoro::Task<QString> writing = runOnWorker(std::move(write));
        written = co_await std::move(writing);
    } catch (const std::exception &e) {
        qCWarning(lcAnnotate) << "annotated picture not made:" << e.what();
    }
    // Repeated outside the try block because the page may have closed during the write or before
    // an exception arrived.
    if (!self)
        co_return;
    if (!written) {
        // Unlocks the finish button with the edits untouched, so the user can try again.
        self->setExporting(false);
        co_return;
    }
    // The exporting flag stays set on success, so finish() does nothing more while the page
    // closes.
    emit self->closeRequested(AnnotationPageResult{*written, resultName, QStringLiteral("image/png")});
}

} // namespace orvane::attachments

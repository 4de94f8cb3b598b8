#pragma once

// The continuous annotation page: one batch of photos walked through one
// after another with one painter. It keeps each photo's annotation in memory
// while the page is open, hands a photo whose annotation changed to the
// export queue when the user leaves it (also when the page goes away), and
// keeps the previews of the current photo and its neighbours decoded ahead
// of time: the current one, up to two before it and up to three after it.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/photo_annotate/api/photo_annotate_records.h"
#include "image_painter/annotation_snapshot.h"
#include "image_painter/image_painter_controller.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <algorithm>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::photoannotate {

class PhotoAnnotateChannel;
class PhotoAnnotateController;

// Which lines the watermark sheet asked for.
class PhotoWatermarkChoice {
    Q_GADGET
    QML_VALUE_TYPE(photoWatermarkChoice)
    Q_PROPERTY(bool time MEMBER time FINAL)
    Q_PROPERTY(bool person MEMBER person FINAL)
    Q_PROPERTY(bool org MEMBER org FINAL)
public:
    bool time = true;
    bool person = true;
    bool org = true;

    bool any() const { return time || person || org; }
    bool operator==(const PhotoWatermarkChoice &) const = default;
};

// The watermark's lines for a choice, top to bottom: the time ("yyyy-MM-dd
// HH:mm", local), the user's display name, the space's name. A line whose
// source is missing or blank is left out.
QStringList continuousWatermarkLines(const PhotoWatermarkChoice &choice, const QDateTime &now,
                                     const std::optional<QString> &userName, const std::optional<QString> &spaceName);

// One tile of the filmstrip.
class FilmstripThumbRow {
    Q_GADGET
    QML_VALUE_TYPE(filmstripThumbRow)
    Q_PROPERTY(QString itemId MEMBER itemId FINAL)
    Q_PROPERTY(int position MEMBER position FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    Q_PROPERTY(QString source MEMBER source FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(bool done MEMBER done FINAL)
public:
    QString itemId;
    int position = 0;
    QString fileName;
    QString source; // the photo's path, empty without one
    bool selected = false;
    bool done = false;
    bool operator==(const FilmstripThumbRow &) const = default;
};

// One chip, colour dot or width target of the toolbar.
class ContinuousToolRow {
    Q_GADGET
    QML_VALUE_TYPE(continuousToolRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(int value MEMBER value FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(double dotSize MEMBER dotSize FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    QString key;   // "continuous-tool-<mode>", "continuous-color-<n>", "continuous-width-<n>"
    int value = 0; // the mode, or the colour's or width's position
    QString label;
    QString icon;
    QColor color;
    double dotSize = 0;
    bool selected = false;
    bool operator==(const ContinuousToolRow &) const = default;
};

class ContinuousAnnotatePageController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ContinuousAnnotatePageHandle")
    Q_PROPERTY(orvane::imagepainter::ImagePainterController *painter READ painter CONSTANT FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY indexChanged FINAL)
    Q_PROPERTY(QString counterText READ counterText NOTIFY indexChanged FINAL)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY indexChanged FINAL)
    Q_PROPERTY(bool isLast READ isLast NOTIFY indexChanged FINAL)
    Q_PROPERTY(QString currentFileName READ currentFileName NOTIFY indexChanged FINAL)
    Q_PROPERTY(bool showFilmstrip READ showFilmstrip CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *filmstrip READ filmstrip CONSTANT FINAL)
    // Where the strip scrolls to for the current photo (before the strip's own bounds).
    Q_PROPERTY(double filmstripOffset READ filmstripOffset NOTIFY indexChanged FINAL)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyChanged FINAL)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY bodyChanged FINAL)
    Q_PROPERTY(QMatrix4x4 viewTransform READ viewTransform NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY viewChanged FINAL)
    // The painter's side, following its every change.
    Q_PROPERTY(orvane::ListModelBase *tools READ tools CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *colors READ colors CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *widths READ widths CONSTANT FINAL)
    Q_PROPERTY(bool showColors READ showColors NOTIFY painterStateChanged FINAL)
    Q_PROPERTY(bool showWidths READ showWidths NOTIFY painterStateChanged FINAL)
    Q_PROPERTY(bool hasEdits READ hasEdits NOTIFY painterStateChanged FINAL)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY painterStateChanged FINAL)
    Q_PROPERTY(bool watermarkOn READ watermarkOn NOTIFY painterStateChanged FINAL)
    // "下一张" / "跳过" / "保存完成" / "完成", and "arrow-forward" or "check".
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY painterStateChanged FINAL)
    Q_PROPERTY(QString nextIcon READ nextIcon NOTIFY indexChanged FINAL)
    // The export queue's line under the counter.
    Q_PROPERTY(QueueStatus queueStatus READ queueStatus NOTIFY queueChanged FINAL)
    Q_PROPERTY(QString queueText READ queueText NOTIFY queueChanged FINAL)
    // What the watermark sheet opens with.
    Q_PROPERTY(orvane::photoannotate::PhotoWatermarkChoice watermarkChoice READ watermarkChoice NOTIFY
                   watermarkChoiceChanged FINAL)
    // The text of the caption being edited (editText).
    Q_PROPERTY(QString editingText READ editingText NOTIFY textEditChanged FINAL)

public:
    enum class BodyState { Loading, Ready, Failed };
    Q_ENUM(BodyState)
    enum class QueueStatus { QueueNone, QueueSaving, QueueFailed, QueueSaved };
    Q_ENUM(QueueStatus)

    // How many previews may stay decoded around the current photo.
    static constexpr int kKeepBehind = 2;
    static constexpr int kKeepAhead = 3;

    ContinuousAnnotatePageController();
    ~ContinuousAnnotatePageController() override;
    quint64 build(Ref &ref, QString opening) override;

    imagepainter::ImagePainterController *painter() const { return m_painter; }
    int count() const { return static_cast<int>(m_items.size()); }
    int currentIndex() const { return m_index; }
    QString counterText() const;
    bool hasPrev() const { return m_index >= 1; }
    bool isLast() const { return m_index >= count() - 1; }
    QString currentFileName() const;
    bool showFilmstrip() const { return count() >= 2; }
    ListModelBase *filmstrip() { return &m_filmstrip; }
    // A thumbnail and its gap are 50 px; the current one sits 120 px in.
    double filmstripOffset() const { return std::max(0, m_index * 50 - 120); }
    BodyState bodyState() const;
    QSizeF imageSize() const;
    QMatrix4x4 viewTransform() const { return m_transform; }
    bool zoomed() const { return m_zoomed; }
    ListModelBase *tools() { return &m_tools; }
    ListModelBase *colors() { return &m_colors; }
    ListModelBase *widths() { return &m_widths; }
    bool showColors() const;
    bool showWidths() const;
    bool hasEdits() const { return m_painter->hasEdits(); }
    bool canUndo() const { return !m_painter->items().isEmpty(); }
    bool watermarkOn() const { return m_painter->watermark().has_value(); }
    QString nextLabel() const;
    QString nextIcon() const;
    QueueStatus queueStatus() const;
    QString queueText() const;
    PhotoWatermarkChoice watermarkChoice() const { return m_watermarkChoice.value_or(PhotoWatermarkChoice{}); }
    QString editingText() const { return m_editingText; }

    // The ids of the previews held now, and the bytes of their pictures.
    QStringList heldPreviewIds() const { return m_previews.keys(); }
    qint64 heldPreviewBytes() const;
    // Whose photo the painter shows (empty before the first one is in).
    QString painterItemId() const { return m_painterItemId; }
    // What was last committed for the photo, if anything.
    std::optional<imagepainter::AnnotationVectorSnapshot> committedSnapshot(const QString &itemId) const;
    bool exported(const QString &itemId) const { return m_exported.contains(itemId); }

    Q_INVOKABLE void goNext();
    Q_INVOKABLE void goPrev();
    Q_INVOKABLE void jumpTo(int position);
    Q_INVOKABLE void closePage();
    Q_INVOKABLE void retry() { activate(m_index); }
    // Key, Qt::KeyboardModifiers, whether it is a repeat: whether it was handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat);

    Q_INVOKABLE void setTool(int mode);
    Q_INVOKABLE void setColorAt(int position);
    Q_INVOKABLE void setWidthAt(int position);
    Q_INVOKABLE void undo() { m_painter->undo(); }
    Q_INVOKABLE void clear() { m_painter->clear(); }
    Q_INVOKABLE void setView(const QMatrix4x4 &matrix, bool zoomed);
    Q_INVOKABLE void resetZoom() { setView(QMatrix4x4(), false); }

    // The sheet's answer: remembered when a line is on, then applied.
    void applyWatermarkChoice(const PhotoWatermarkChoice &choice);
    // The same from the sheet's answer: kWatermarkTime | kWatermarkPerson | kWatermarkOrg.
    Q_INVOKABLE void applyWatermarkAnswer(int lines);
    // What the sheet's button answers for its switches, and its label.
    Q_INVOKABLE int watermarkAnswer(bool time, bool person, bool org) const;
    Q_INVOKABLE QString watermarkApplyLabel(bool time, bool person, bool org) const;
    // 水印: asks the page for the sheet.
    Q_INVOKABLE void editWatermark();
    Q_INVOKABLE void addText(QPointF point, const QString &text);
    // Remembers the caption's text for the dialog; false for an index that is no caption.
    bool beginEditText(int index);
    void editText(int index, const QString &text);
    // The canvas' requests and the text dialogs' answers.
    Q_INVOKABLE void askPlaceText(QPointF point);
    Q_INVOKABLE void answerPlaceText(const QString &text) { addText(m_textPoint, text); }
    Q_INVOKABLE void askEditText(int index);
    Q_INVOKABLE void answerEditText(const QString &text) { editText(m_textIndex, text); }

    static constexpr int kWatermarkTime = 1;
    static constexpr int kWatermarkPerson = 2;
    static constexpr int kWatermarkOrg = 4;

signals:
    void indexChanged();
    void bodyChanged();
    void viewChanged();
    void painterStateChanged();
    void queueChanged();
    void watermarkChoiceChanged();
    void textEditChanged();
    // The page is to close (after its commit).
    void closeRequested();
    void watermarkAsked();
    void placeTextAsked();
    void editTextAsked(const QString &text);

private:
    struct DecodedPreview {
        QImage image;
        QImage mosaicImage;
        QSizeF size;
    };

    const PhotoAnnotateItem *currentItem() const;
    void activate(int position);
    QCoro::Task<> activateAsync(int position);
    QCoro::Task<> ensureLoaded(PhotoAnnotateItem item);
    void applyWindow(int position);
    void loadIntoPainter(const PhotoAnnotateItem &item);
    void commitCurrent();
    void finishBatch();
    void onPainterChanged();
    void refreshFilmstrip();
    void refreshToolbar();

    QPointer<imagepainter::ImagePainterController> m_painter;
    std::shared_ptr<PhotoAnnotateChannel> m_channel;
    QPointer<PhotoAnnotateController> m_queue;
    std::optional<QString> m_userName;
    std::optional<QString> m_spaceName;

    QList<PhotoAnnotateItem> m_items;
    int m_index = 0;
    QString m_painterItemId;
    QHash<QString, DecodedPreview> m_previews;
    QSet<QString> m_loading;
    QHash<QString, QString> m_loadErrors;
    QHash<QString, imagepainter::AnnotationVectorSnapshot> m_edits;
    QSet<QString> m_exported;
    std::optional<PhotoWatermarkChoice> m_watermarkChoice;
    QMatrix4x4 m_transform;
    bool m_zoomed = false;
    bool m_closed = false;
    QString m_editingText;
    QPointF m_textPoint;
    int m_textIndex = -1;
    // Survives this object for the loads still running.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    KeyedListModel<FilmstripThumbRow> m_filmstrip;
    KeyedListModel<ContinuousToolRow> m_tools;
    KeyedListModel<ContinuousToolRow> m_colors;
    KeyedListModel<ContinuousToolRow> m_widths;
};

inline const NotifierFamily<ContinuousAnnotatePageController, QString> continuousAnnotatePageProvider{
    "continuousAnnotatePage", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ContinuousAnnotatePageHandle, orvane::photoannotate::ContinuousAnnotatePageController,
                       continuousAnnotatePageProvider)

} // namespace orvane::photoannotate

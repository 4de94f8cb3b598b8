#pragma once

// 相册标注, the photo-annotate tool's home: the photos of one folder as a
// grid with the annotated ones marked, the 未标注 filter, selection by tap
// and by dragging across the grid (scrolling by itself near the window's
// edges), the batch of selected photos opened in the continuous page, and
// the banner of the export queue. Follows the queue's state live.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/photo_annotate/api/photo_annotate_queue_state.h"
#include "features/photo_annotate/api/photo_annotate_records.h"
#include "features/photo_annotate/application/photo_hub_rules.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
}

namespace orvane::photoannotate {

class PhotoAnnotateChannel;
class PhotoAnnotateController;
class ContinuousAnnotateOpenings;

// One tile as its delegate reads it.
class PhotoHubTileRow {
    Q_GADGET
    QML_VALUE_TYPE(photoHubTileRow)
    Q_PROPERTY(QString itemId MEMBER itemId FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    Q_PROPERTY(QString sourcePath MEMBER sourcePath FINAL)
    Q_PROPERTY(bool annotated MEMBER annotated FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // 1-based position in the selection, 0 when not selected.
    Q_PROPERTY(int selectionNumber MEMBER selectionNumber FINAL)
    // "<file name>", with "，已标" and "，已选第 n 张" as they hold.
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)

public:
    QString itemId, fileName, sourcePath, accessibleName;
    bool annotated = false;
    bool selected = false;
    int selectionNumber = 0;
    bool operator==(const PhotoHubTileRow &) const = default;
};

class PhotoAnnotateHubController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PhotoAnnotateHubHandle")
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *tiles READ tiles CONSTANT FINAL)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool multiSelect READ multiSelect NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    // "取消多选" / "多选"
    Q_PROPERTY(QString multiSelectLabel READ multiSelectLabel NOTIFY selectionChanged FINAL)
    // "开始标注 (n)"
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY selectionChanged FINAL)
    // The bar's 取消 and 开始标注: multi-select with a photo selected.
    Q_PROPERTY(bool batchActions READ batchActions NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged FINAL)
    Q_PROPERTY(bool hideAnnotated READ hideAnnotated NOTIFY settingsChanged FINAL)
    // "打开文件夹" until a folder was opened, then "换文件夹".
    Q_PROPERTY(QString folderLabel READ folderLabel NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged FINAL)
    Q_PROPERTY(BannerKind bannerKind READ bannerKind NOTIFY bannerChanged FINAL)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged FINAL)
    Q_PROPERTY(BannerAction bannerAction READ bannerAction NOTIFY bannerChanged FINAL)
    Q_PROPERTY(Tone bannerTone READ bannerTone NOTIFY bannerChanged FINAL)

public:
    // Loading: the spinner; Empty: nothing to show; Tiles: the grid.
    enum class Mode { Loading, Empty, Tiles };
    Q_ENUM(Mode)
    enum class BannerKind {
        Hidden = int(PhotoQueueBannerKind::Hidden),
        Saving = int(PhotoQueueBannerKind::Saving),
        Failed = int(PhotoQueueBannerKind::Failed),
        Saved = int(PhotoQueueBannerKind::Saved)
    };
    Q_ENUM(BannerKind)
    enum class BannerAction {
        NoAction = int(PhotoQueueBannerAction::None),
        Retry = int(PhotoQueueBannerAction::Retry),
        Clear = int(PhotoQueueBannerAction::Clear)
    };
    Q_ENUM(BannerAction)
    enum class Tone {
        Accent = int(PhotoQueueTone::Accent),
        Danger = int(PhotoQueueTone::Danger),
        Success = int(PhotoQueueTone::Success),
        Secondary = int(PhotoQueueTone::Secondary)
    };
    Q_ENUM(Tone)

    PhotoAnnotateHubController();
    ~PhotoAnnotateHubController() override;
    quint64 build(Ref &ref) override;

    Mode mode() const;
    ListModelBase *tiles() { return &m_tiles; }
    const KeyedListModel<PhotoHubTileRow> &tileRows() const { return m_tiles; }
    int shownCount() const { return int(m_shown.size()); }
    const QList<PhotoAnnotateItem> &shown() const { return m_shown; }
    bool multiSelect() const { return m_multiSelect; }
    int selectedCount() const { return int(m_selection.size()); }
    const QStringList &selection() const { return m_selection.ids(); }
    QString multiSelectLabel() const;
    QString startLabel() const;
    bool batchActions() const { return m_multiSelect && !m_selection.isEmpty(); }
    bool dragging() const { return m_dragAnchor >= 0; }
    bool hideAnnotated() const { return m_queue.hideAnnotated; }
    QString folderLabel() const;
    bool bannerVisible() const { return m_banner.kind != PhotoQueueBannerKind::Hidden; }
    BannerKind bannerKind() const { return BannerKind(int(m_banner.kind)); }
    QString bannerText() const { return m_banner.text; }
    BannerAction bannerAction() const { return BannerAction(int(m_banner.action)); }
    Tone bannerTone() const { return Tone(int(m_banner.tone)); }
    // The auto-scroll step while it runs, 0 otherwise.
    int autoScrollStep() const { return m_scrollStep; }

    Q_INVOKABLE static int columnsFor(double windowWidth) { return photoHubColumns(windowWidth); }

    // Once, after the page's first frame: opens the last folder when it
    // still exists (once the queue's stored state is in), else shows the
    // empty state.
    Q_INVOKABLE void start();
    // 打开文件夹 / 换文件夹 and 选图片, through the portal.
    Q_INVOKABLE void pickFolder();
    Q_INVOKABLE void pickFiles();
    void loadFolder(const QString &path);

    // A tile's tap: toggles it while multi-select is on, else opens the
    // continuous page at it with every shown photo.
    Q_INVOKABLE void tapTile(int index);
    Q_INVOKABLE void toggleMultiSelect();
    Q_INVOKABLE void toggleHideAnnotated();
    // 取消: clears the selection and leaves multi-select.
    Q_INVOKABLE void cancelSelection();
    // 开始标注: the selected photos still shown, in the order of selection.
    Q_INVOKABLE void startBatch();
    Q_INVOKABLE void retryFailed();
    Q_INVOKABLE void clearFinished();

    // The grid as laid out: its width and columns (tiles are square, 6 apart).
    Q_INVOKABLE void setGridLayout(double width, int columns);
    // The window's height and safe-area insets, for the edge zones.
    Q_INVOKABLE void setEdgeZones(double windowHeight, double topInset, double bottomInset);
    // The grid's scroll offset and its greatest offset (negative: no scroll position).
    Q_INVOKABLE void setScrollExtent(double offset, double maxOffset);
    // The tile under a point relative to the first tile's top left; -1 in a gap or outside.
    Q_INVOKABLE int tileIndexAt(double x, double y) const;
    // A long press (or, in multi-select, a horizontal drag) at a grid point;
    // false when no tile is under it. windowY is the pointer's height in the window.
    Q_INVOKABLE bool beginDragSelect(double x, double y, double windowY);
    Q_INVOKABLE void updateDragSelect(double x, double y, double windowY);
    Q_INVOKABLE void endDragSelect();

signals:
    void contentChanged();
    void selectionChanged();
    void draggingChanged();
    void settingsChanged();
    void bannerChanged();
    // Scroll the grid to this offset (auto-scroll).
    void scrollRequested(double offset);
    // Push the continuous page with this opening.
    void continuousRequested(const QString &opening);

private:
    void followQueue(const PhotoAnnotateQueueState &queue);
    void rebuildShown();
    void refreshTiles();
    void patchTiles(const QStringList &ids);
    void setSelection(PhotoSelection next);
    void openAt(QList<PhotoAnnotateItem> items, int index);
    void applyDragTo(int index);
    void updateAutoScroll(double windowY);
    void stopAutoScroll();
    void autoScrollTick();
    void decideStart();
    PhotoAnnotateController *queue() const;
    QCoro::Task<> runLoad(QString path);
    QCoro::Task<> runPickFolder();
    QCoro::Task<> runPickFiles();

    std::shared_ptr<PhotoAnnotateChannel> m_channel;
    std::shared_ptr<ContinuousAnnotateOpenings> m_openings;
    PhotoAnnotateQueueState m_queue;
    PhotoQueueBannerInfo m_banner;
    QList<PhotoAnnotateItem> m_photos;
    QList<PhotoAnnotateItem> m_shown;
    QHash<QString, qsizetype> m_shownIndex; // id -> index in m_shown
    bool m_loading = true;
    bool m_startAsked = false;
    bool m_started = false;
    quint64 m_loadGeneration = 0;
    bool m_multiSelect = false;
    PhotoSelection m_selection;
    KeyedListModel<PhotoHubTileRow> m_tiles;

    // Drag-selection: anchor and last tile (-1: no drag), whether it adds,
    // the selection when it began and the pointer's last place.
    int m_dragAnchor = -1;
    int m_dragLast = -1;
    // The far end of the range the selection holds now (-1: none yet).
    int m_dragApplied = -1;
    bool m_dragAdds = true;
    PhotoSelection m_dragBase;
    QPointF m_dragPoint;
    double m_dragWindowY = 0;

    double m_gridWidth = 0;
    int m_columns = 3;
    double m_windowHeight = 0;
    double m_topInset = 0;
    double m_bottomInset = 0;
    double m_scrollOffset = 0;
    double m_maxScroll = -1;
    std::unique_ptr<ClockTimer> m_scrollTimer;
    int m_scrollStep = 0;
    quint64 m_revision = 0;
};

inline const NotifierProvider<PhotoAnnotateHubController> photoAnnotateHubProvider{"photoAnnotateHub",
                                                                                   AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(PhotoAnnotateHubHandle, orvane::photoannotate::PhotoAnnotateHubController,
                       photoAnnotateHubProvider)

} // namespace orvane::photoannotate

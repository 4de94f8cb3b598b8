#pragma once

// One category of this device's attachment cache: its files as the cache
// listing returns them, selecting and deleting local copies, and opening a
// file (pictures in the viewer, voice in place, anything else through the
// desktop; programs, scripts and desktop entries only shown in the file
// manager). Nothing here talks to the service.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class AttachmentRepository;
class MediaBridge;
class VoiceBridge;
} // namespace orvane

namespace orvane::settings {

// The category of a name ("image", "thumbnail", "voice", "video", "file",
// "other"); anything else is "other".
CachedAttachmentCategory cacheCategoryOf(const QString &name);
// "图片", "缩略图", "语音", "视频", "文件", "其他".
QString cacheCategoryTitle(CachedAttachmentCategory category);
// Pictures and thumbnails show as a grid, the rest as a list.
bool cacheCategoryIsGrid(CachedAttachmentCategory category);
// The list rows' icon: "microphone", "film", "document", "folder"; none for the grid.
QString cacheCategoryIcon(CachedAttachmentCategory category);

// "N 个文件 · <size>", "已选 N 项".
QString cacheFilesLine(qsizetype count, qint64 bytes);
QString cacheSelectedLine(qsizetype count);
// The delete button: "正在删除…", "删除 N 项 · <size>", or "删除" with nothing chosen.
QString cacheDeleteLabel(bool deleting, qsizetype count, qint64 bytes);
// "删除 N 个缓存文件？"
QString cacheDeleteQuestion(qsizetype count);

// The grid: as many columns as fit with tiles at most `maxTile` wide and
// `gap` apart, and the side of the square tiles that fill the width.
int cacheTileColumns(double width, double maxTile, double gap);
double cacheTileSize(double width, double maxTile, double gap);

// What opening a file of a list category does with it.
enum class CacheOpenAction {
    open,   // the desktop's default application
    reveal, // shown in the file manager: a program, a script or a desktop entry
};
CacheOpenAction cacheOpenActionOf(const QString &path, const CachedAttachment &item);

// A cached file as its row or tile reads it.
class CacheFileRow {
    Q_GADGET
    QML_VALUE_TYPE(cacheFileRow)
    // The relative name: the row's key and what the selection holds.
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString sizeLabel MEMBER sizeLabel FINAL)
    // The absolute path, for the tile's picture.
    Q_PROPERTY(QString path MEMBER path FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // The voice clip playing now.
    Q_PROPERTY(bool playing MEMBER playing FINAL)

public:
    QString name, title, subtitle, sizeLabel, path;
    bool selected = false;
    bool playing = false;
    bool operator==(const CacheFileRow &) const = default;
};

class CacheCategoryController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CacheCategoryHandle")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool grid READ grid CONSTANT FINAL)
    Q_PROPERTY(QString rowIcon READ rowIcon CONSTANT FINAL)
    // Voice rows play in place (a play or pause mark instead of open-externally).
    Q_PROPERTY(bool voice READ voice CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listingChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *files READ files CONSTANT FINAL)
    // The line under the title; empty before the first listing.
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged FINAL)
    // "全选" or "取消全选".
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString deleteLabel READ deleteLabel NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool deleting READ deleting NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // The relative name of the clip playing now, or empty.
    Q_PROPERTY(QString playingName READ playingName NOTIFY playingChanged FINAL)

public:
    // Loading and Failed only while nothing was listed yet.
    enum class Phase { Loading, Failed, Empty, Listed };
    Q_ENUM(Phase)

    CacheCategoryController();
    ~CacheCategoryController() override;
    quint64 build(Ref &ref, QString category) override;

    CachedAttachmentCategory category() const { return m_category; }
    QString title() const { return cacheCategoryTitle(m_category); }
    bool grid() const { return cacheCategoryIsGrid(m_category); }
    QString rowIcon() const { return cacheCategoryIcon(m_category); }
    bool voice() const { return m_category == CachedAttachmentCategory::voice; }
    Phase phase() const;
    ErrorInfo errorInfo() const { return m_errorInfo; }
    int count() const { return m_items ? int(m_items->size()) : 0; }
    ListModelBase *files() { return &m_rows; }
    QString headerLine() const;
    bool selecting() const { return m_selecting; }
    int selectedCount() const { return int(m_selection.size()); }
    bool allSelected() const;
    QString selectAllLabel() const { return allSelected() ? QStringLiteral("取消全选") : QStringLiteral("全选"); }
    QString deleteLabel() const;
    bool canDelete() const { return !m_selection.isEmpty() && !m_deleting; }
    bool deleting() const { return m_deleting; }
    bool refreshing() const { return m_loads > 0; }
    QString playingName() const { return m_playing ? m_playing->name : QString(); }
    std::optional<QString> playingPath() const
    {
        return m_playing ? std::optional<QString>(m_playing->path) : std::nullopt;
    }
    const QSet<QString> &selection() const { return m_selection; }
    const std::optional<QList<CachedAttachment>> &items() const { return m_items; }

    // cacheTileColumns and cacheTileSize, for the page.
    Q_INVOKABLE int tileColumns(double width, double maxTile, double gap) const;
    Q_INVOKABLE double tileSize(double width, double maxTile, double gap) const;

    // The absolute paths and the shown names of the page's files, in list order.
    Q_INVOKABLE QStringList filePaths() const;
    Q_INVOKABLE QStringList fileNames() const;

    // Lists the category again (opening, pull-down, refresh, retry).
    Q_INVOKABLE void reload();
    // The header's "选择"/"完成" and the bottom bar's close: switches
    // selecting and empties the selection either way.
    Q_INVOKABLE void toggleSelecting();
    Q_INVOKABLE void toggleSelected(const QString &name);
    // A long press outside selecting: selecting with exactly this file chosen.
    Q_INVOKABLE void selectByHold(const QString &name);
    Q_INVOKABLE void toggleSelectAll();
    // A tap: toggles the file while selecting, else opens it.
    Q_INVOKABLE void activate(const QString &name);
    // The delete button: asks (deleteConfirmationRequested) when a chosen
    // file is listed and nothing is being deleted.
    Q_INVOKABLE void requestDelete();
    // The dialog's "删除": deletes what was asked about, one file after the other.
    Q_INVOKABLE void confirmDelete();

signals:
    void listingChanged();
    void selectionChanged();
    void refreshingChanged();
    void playingChanged();
    // Opens the viewer over every file of the page (filePaths, fileNames) at `index`.
    void viewerRequested(int index);
    void deleteConfirmationRequested(const QString &title);

private:
    struct Playing {
        QString name;
        QString path;
    };
    QString pathOf(const CachedAttachment &item) const;
    const CachedAttachment *find(const QString &name) const;
    void setItems(QList<CachedAttachment> items);
    void rebuildRows();
    void setPlaying(std::optional<Playing> playing);
    void onVoiceEvent(const QVariantMap &event);
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> runDelete(QList<CachedAttachment> items);
    QCoro::Task<> runPlay(QString path);
    QCoro::Task<> runStop();
    QCoro::Task<> runOpen(QString path, CachedAttachment item);

    CachedAttachmentCategory m_category = CachedAttachmentCategory::other;
    std::shared_ptr<AttachmentRepository> m_repository;
    std::shared_ptr<MediaBridge> m_media;
    std::unique_ptr<VoiceBridge> m_voice;
    std::optional<QList<CachedAttachment>> m_items;
    ErrorInfo m_errorInfo;
    bool m_failed = false;
    QSet<QString> m_selection;
    bool m_selecting = false;
    bool m_deleting = false;
    QList<CachedAttachment> m_asked;
    std::optional<Playing> m_playing;
    quint64 m_generation = 0;
    int m_loads = 0;
    KeyedListModel<CacheFileRow> m_rows;
    quint64 m_revision = 0;
};

inline const NotifierFamily<CacheCategoryController, QString> cacheCategoryProvider{"cacheCategoryPage",
                                                                                    AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CacheCategoryHandle, orvane::settings::CacheCategoryController, cacheCategoryProvider)

} // namespace orvane::settings

#pragma once

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/shared_files/orvane_files_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>

namespace orvane::attachments {

// A row's action sheet: `found` is false for a row that is gone.
class OrvaneFileActions {
    Q_GADGET
    QML_VALUE_TYPE(orvaneFileActions)
    Q_PROPERTY(bool found MEMBER found FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    // The action sheet's entries: {value, label, destructive}.
    Q_PROPERTY(QVariantList actions MEMBER actions FINAL)
public:
    bool found = false;
    QString title, message;
    QVariantList actions;
    bool operator==(const OrvaneFileActions &) const = default;
};

// The question before a row's removal: `found` is false for a row that is gone.
class OrvaneFileRemoval {
    Q_GADGET
    QML_VALUE_TYPE(orvaneFileRemoval)
    Q_PROPERTY(bool found MEMBER found FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel FINAL)
public:
    bool found = false;
    QString title, message, confirmLabel;
    bool operator==(const OrvaneFileRemoval &) const = default;
};

// The shared files of one space: the rows of a filter page by page (a cached
// first page at once, then revalidated), uploads of the user's own files,
// opening a file and removing an entry.
class OrvaneFilesController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneFilesHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(QStringList filterKeys READ filterKeys CONSTANT FINAL)
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT FINAL)
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    Q_PROPERTY(bool countShown READ countShown NOTIFY listChanged FINAL)
    Q_PROPERTY(bool pageLoading READ isLoading NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showSkeleton READ showSkeleton NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showError READ showError NOTIFY listChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY listChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY listChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY listChanged FINAL)
    Q_PROPERTY(QString loadMoreLabel READ loadMoreLabel NOTIFY listChanged FINAL)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged FINAL)

public:
    OrvaneFilesController();

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    ListModelBase *rows() { return &m_rows; }
    QStringList filterKeys() const { return orvaneFileFilterKeys(); }
    QStringList filterLabels() const { return orvaneFileFilterLabels(); }
    QString filter() const { return m_filter; }
    int count() const { return int(m_items.size()); }
    bool countShown() const { return !m_items.isEmpty(); }
    bool isLoading() const { return m_loading; }
    bool showSkeleton() const { return m_loading && m_items.isEmpty(); }
    bool showError() const { return !showSkeleton() && m_error && m_items.isEmpty(); }
    QString errorText() const;
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    bool showEmpty() const { return !showSkeleton() && !showError() && m_items.isEmpty(); }
    QString emptyText() const { return orvaneFilesEmptyText(m_filter); }
    bool hasMore() const { return m_hasMore; }
    bool loadingMore() const { return m_loadingMore; }
    QString loadMoreLabel() const { return m_loadingMore ? QStringLiteral("加载中…") : QStringLiteral("加载更多"); }
    bool uploading() const { return m_uploading; }

    const QList<OrvaneSharedFile> &items() const { return m_items; }
    int generation() const { return m_generation; }

    // Each starts a top-level task; nothing happens while a run of the same kind is busy.
    Q_INVOKABLE void selectFilter(const QString &filter);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void upload();
    // The row's action sheet.
    Q_INVOKABLE orvane::attachments::OrvaneFileActions actionsFor(const QString &fileId) const;
    // The removal question.
    Q_INVOKABLE orvane::attachments::OrvaneFileRemoval removalQuestion(const QString &fileId) const;
    // After the page's confirmation.
    Q_INVOKABLE void remove(const QString &fileId);
    // Opening a row: an image opens the viewer over the image rows, anything
    // else goes to the system's application (through openRequested).
    Q_INVOKABLE void open(const QString &fileId);
    Q_INVOKABLE void sendToHall(const QString &fileId, const QString &hallConversationId);

    // Tests: runs of the tasks the invokables start.
    QCoro::Task<> loadTask(bool silent);
    QCoro::Task<> loadMoreTask();
    QCoro::Task<> uploadTask();
    QCoro::Task<> removeTask(QString fileId);

Q_SIGNALS:
    // An image row: the viewer over `images` starting at `index`, in the
    // space's scope.
    void viewerRequested(const QString &scope, const orvane::attachments::AttachmentList &images, int index);
    // Another row: the attachment goes to the desktop through openAttachment.
    void openRequested(const QString &scope, const orvane::attachments::AttachmentValue &attachment);
    // Sending into the hall is the chat's; the page's owner wires it.
    void sendToHallRequested(const QString &hallConversationId, const QString &attachmentId, bool image);
    // The filter chosen.
    void filterChanged();
    // The rows' count and the page's loading, error, empty and "more" states.
    void listChanged();
    void uploadingChanged();

private:
    // What the per-concern signals compare.
    struct Shown {
        QString filter;
        qsizetype count = 0;
        bool loading = false;
        bool hasMore = false;
        bool loadingMore = false;
        bool uploading = false;
        std::exception_ptr error;
        bool operator==(const Shown &) const = default;
    };
    Shown shown() const;
    void announceConcerns();
    struct Row {
        OrvaneSharedFile file;
        bool first = false;
        bool last = false;
    };
    void publish();
    std::optional<OrvaneSharedFile> fileById(const QString &fileId) const;
    QCoro::Task<> runTopLevel(QCoro::Task<> task);

    QString m_orvaneId;
    std::shared_ptr<AttachmentRepository> m_repository;
    KeyedListModel<Row> m_rows;
    QString m_filter = QStringLiteral("all");
    int m_generation = 0;
    QList<OrvaneSharedFile> m_items;
    bool m_hasMore = false;
    std::optional<QString> m_nextBefore;
    bool m_loading = true;
    bool m_hasData = false;
    bool m_loadingMore = false;
    bool m_uploading = false;
    std::exception_ptr m_error;
    quint64 m_revision = 0;
    Shown m_announced;
};

inline const AsyncNotifierFamily<OrvaneFilesController, QString> orvaneFilesProvider{"orvaneFiles", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneFilesHandle, orvane::attachments::OrvaneFilesController, orvaneFilesProvider)

void registerAttachmentPageProviders(ProviderRegistry &registry);

} // namespace orvane::attachments

#pragma once

// 保存队列: the export queue's jobs as the sheet lists them (newest first,
// cancelled ones left out) with their status labels, and its two actions.
// Holds nothing of its own: it follows the queue's state live.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/photo_annotate/api/photo_annotate_queue_state.h"
#include "features/photo_annotate/application/photo_hub_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::photoannotate {

class PhotoExportQueueRow {
    Q_GADGET
    QML_VALUE_TYPE(photoExportQueueRow)
    Q_PROPERTY(QString jobId MEMBER jobId FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    // Empty: no error line.
    Q_PROPERTY(QString errorMessage MEMBER errorMessage FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    // A PhotoExportQueueSheetController.Tone.
    Q_PROPERTY(int tone MEMBER tone FINAL)

public:
    QString jobId, fileName, errorMessage, statusLabel;
    int tone = 0;
    bool operator==(const PhotoExportQueueRow &) const = default;
};

class PhotoExportQueueSheetController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PhotoExportQueueSheetHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY rowsChanged FINAL)
    // "重试失败 (n)"
    Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY rowsChanged FINAL)

public:
    enum class Tone {
        Accent = int(PhotoQueueTone::Accent),
        Danger = int(PhotoQueueTone::Danger),
        Success = int(PhotoQueueTone::Success),
        Secondary = int(PhotoQueueTone::Secondary)
    };
    Q_ENUM(Tone)

    PhotoExportQueueSheetController();
    quint64 build(Ref &ref) override;

    ListModelBase *rows() { return &m_rows; }
    const KeyedListModel<PhotoExportQueueRow> &queueRows() const { return m_rows; }
    bool hasRows() const { return !m_rows.rows().empty(); }
    int failedCount() const { return m_failed; }
    QString retryLabel() const { return QStringLiteral("重试失败 (%1)").arg(m_failed); }

    Q_INVOKABLE void retryFailed();
    // Drops the succeeded and cancelled jobs; the sheet closes after it.
    Q_INVOKABLE void clearFinished();

signals:
    void rowsChanged();

private:
    void follow(const PhotoAnnotateQueueState &queue);

    KeyedListModel<PhotoExportQueueRow> m_rows;
    int m_failed = 0;
    quint64 m_revision = 0;
};

inline const NotifierProvider<PhotoExportQueueSheetController> photoExportQueueSheetProvider{"photoExportQueueSheet",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(PhotoExportQueueSheetHandle, orvane::photoannotate::PhotoExportQueueSheetController,
                       photoExportQueueSheetProvider)

} // namespace orvane::photoannotate

#pragma once

#include "core/media/media_bridge.h"
#include "core/media/prepared_upload.h"
#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "features/feedback/domain/feedback_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::feedback {

// Feedback and its screenshots; the calls fail with ApiException, an upload
// with the bridge's failure.
class FeedbackRepository {
public:
    FeedbackRepository(std::shared_ptr<ApiClient> api, QString apiBase, std::shared_ptr<MediaBridge> media)
        : m_api(std::move(api)), m_apiBase(std::move(apiBase)), m_media(std::move(media))
    {}

    // A ticket, then the file PUT to its address (a relative one resolved
    // against the API base); the screenshot's id.
    QCoro::Task<QString> uploadScreenshot(PreparedUpload upload) const;
    QCoro::Task<> submit(AppInfo app, QString category, QString contact, QString content,
                         QStringList screenshotIds) const;

private:
    std::shared_ptr<ApiClient> m_api;
    QString m_apiBase;
    std::shared_ptr<MediaBridge> m_media;
};

extern const Provider<FeedbackRepository> feedbackRepositoryProvider;

} // namespace orvane::feedback

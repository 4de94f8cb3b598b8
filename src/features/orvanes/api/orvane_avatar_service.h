#pragma once

#include "core/errors/api_exception.h"
#include "core/providers/provider.h"

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

// Uploads and removes a space's avatar image. The space pages hold only this
// seam; the account feature (which owns the avatar upload path) supplies the
// real one at start-up with identity::useProfileAvatarService.
class OrvaneAvatarService {
public:
    virtual ~OrvaneAvatarService() = default;
    // Prepares the cropped PNG at `croppedPath` and sends it as the space's avatar.
    virtual QCoro::Task<> upload(QString orvaneId, QString croppedPath) = 0;
    virtual QCoro::Task<> remove(QString orvaneId) = 0;
};

// Until it is supplied every call fails as UNSUPPORTED.
class UnsuppliedOrvaneAvatarService final : public OrvaneAvatarService {
public:
    QCoro::Task<> upload(QString, QString) override { co_return fail(); }
    QCoro::Task<> remove(QString) override { co_return fail(); }

private:
    [[noreturn]] static void fail()
    {
        throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持这项操作。"));
    }
};

inline const Provider<OrvaneAvatarService> orvaneAvatarServiceProvider{
    QStringLiteral("orvaneAvatarService"),
    [](Ref &) -> std::shared_ptr<OrvaneAvatarService> { return std::make_shared<UnsuppliedOrvaneAvatarService>(); }};

} // namespace orvane

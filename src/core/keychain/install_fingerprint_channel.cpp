#include "core/keychain/install_fingerprint_channel.h"

#include <QVariantMap>
#include <memory>

namespace orvane {

namespace {

struct ChannelState {
    InstallFingerprintSources sources;
    QString fingerprint; // empty until computed
};

QCoro::Task<QVariant> handleCall(std::shared_ptr<ChannelState> state, QString method)
{
    if (method != u"getInstallFingerprint")
        notImplemented(installFingerprintChannelName, method);
    if (state->fingerprint.isEmpty())
        state->fingerprint = InstallFingerprint::compute(state->sources);
    QVariantMap answer;
    answer.insert(QStringLiteral("fingerprint"), state->fingerprint);
    answer.insert(QStringLiteral("isDebugBuild"), InstallFingerprint::isDebugBuild());
    co_return answer;
}

} // namespace

void registerInstallFingerprintChannel(ChannelRegistry &registry, InstallFingerprintSources sources)
{
    auto state = std::make_shared<ChannelState>();
    state->sources = std::move(sources);
    registry.setMethodHandler(installFingerprintChannelName,
                              [state](QString method, QVariantMap) { return handleCall(state, std::move(method)); });
}

} // namespace orvane

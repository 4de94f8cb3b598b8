/*
 * Answers the set-up channel by routing each call to the secure input, the fingerprint or the
 * guide handler. Registration moves all three sources into one shared state, which every call
 * uses.
 */
#include "core/keychain/install_fingerprint_channel.h"

#include "core/keychain/secure_text_input.h"

#include <QVariantMap>
#include <memory>

namespace orvane {

namespace {

struct ChannelState {
    InstallFingerprintSources sources;
    QString fingerprint; // empty until computed
    std::shared_ptr<SecureTextInput> secureInput;
    MethodHandler guideMethods;
};

// The parameters are taken by value, so they live in the coroutine frame and the state outlasts a
// suspended call.
QCoro::Task<QVariant> handleCall(std::shared_ptr<ChannelState> state, QString method, QVariantMap args)
{
    // Without a secure input this method falls through to the guide handler, like any other name.
    if (method == u"setSecureTextInput" && state->secureInput)
        co_return state->secureInput->handle(args);
    if (method != u"getInstallFingerprint") {
        if (!state->guideMethods)
            notImplemented(installFingerprintChannelName, method);
        // A copy: the call keeps its handler while it runs.
        const MethodHandler guide = state->guideMethods;
        QVariant answer = co_await guide(std::move(method), std::move(args));
        co_return answer;
    }
    // If compute throws, the field stays empty and the next call tries again.
    if (state->fingerprint.isEmpty())
        state->fingerprint = InstallFingerprint::compute(state->sources);
    QVariantMap answer;
    answer.insert(QStringLiteral("fingerprint"), state->fingerprint);
    answer.insert(QStringLiteral("isDebugBuild"), InstallFingerprint::isDebugBuild());
    co_return answer;
}

} // namespace

void registerInstallFingerprintChannel(ChannelRegistry &registry, InstallFingerprintSources sources,
                                       std::shared_ptr<SecureTextInput> secureInput, MethodHandler guideMethods)
{
    auto state = std::make_shared<ChannelState>();
    state->sources = std::move(sources);
    state->secureInput = std::move(secureInput);
    state->guideMethods = std::move(guideMethods);
    // The lambda only forwards: as a coroutine itself it would reach its capture through the
    // closure, which might be gone after a suspension.
    registry.setMethodHandler(installFingerprintChannelName, [state](QString method, QVariantMap args) {
        return handleCall(state, std::move(method), std::move(args));
    });
}

} // namespace orvane

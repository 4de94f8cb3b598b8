#include "features/identity/presentation/auth_page/auth_fields.h"

#include "core/diagnostics/uncaught.h"
#include "core/platform/platform_channels.h"
#include "features/identity/presentation/auth_page/ascii_password_filter.h"

#include <QQmlEngine>

namespace orvane::identity {

namespace {

QCoro::Task<> sendSecureInput(bool enabled)
{
    try {
        QVariantMap args;
        args.insert(QStringLiteral("enabled"), enabled);
        co_await ChannelRegistry::instance().invokeMethod(QStringLiteral("orvane/macos_setup"),
                                                          QStringLiteral("setSecureTextInput"), args);
    } catch (...) {
        // No host, or a host without the method: the page needs no answer.
    }
}

} // namespace

QVariantMap AuthFields::filterPassword(const QString &text, int caret)
{
    const AsciiFilterResult r = filterAsciiPassword(text, caret);
    return {{QStringLiteral("text"), r.text},
            {QStringLiteral("caret"), r.caret},
            {QStringLiteral("rejected"), r.rejected}};
}

void AuthFields::syncSecureInput(bool enabled)
{
    spawnDetached(sendSecureInput(enabled));
}

AuthFields *AuthFields::instance()
{
    static AuthFields *fields = new AuthFields;
    return fields;
}

AuthFields *AuthFields::create(QQmlEngine *, QJSEngine *)
{
    AuthFields *fields = instance();
    QQmlEngine::setObjectOwnership(fields, QQmlEngine::CppOwnership);
    return fields;
}

} // namespace orvane::identity

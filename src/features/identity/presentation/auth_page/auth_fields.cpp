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

int AuthFields::passwordHints() const
{
    return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
}

int AuthFields::digitHints() const
{
    return Qt::ImhDigitsOnly;
}

int AuthFields::emailHints() const
{
    return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
}

bool AuthFields::filterEdit(QObject *input, bool password, bool digitsOnly)
{
    if (!input || (!password && !digitsOnly))
        return false;
    const QString text = input->property("text").toString();
    const int caret = input->property("cursorPosition").toInt();
    const AsciiFilterResult r = password ? filterAsciiPassword(text, caret) : filterDigits(text, caret);
    if (!r.rejected)
        return false;
    input->setProperty("text", r.text);
    input->setProperty("cursorPosition", r.caret);
    return password;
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

/*
 * Folds the request and the application's active state into one on/off value, and calls the switch
 * only when that value changes.
 */
#include "core/keychain/secure_text_input.h"

#ifdef Q_OS_MACOS
#include <Carbon/Carbon.h>
#endif

namespace orvane {

SecureTextInput::SecureTextInput(Switch systemSwitch) : m_switch(std::move(systemSwitch)) {}

SecureTextInput::~SecureTextInput()
{
    // Never leave the system in secure entry behind us.
    m_requested = false;
    apply();
}

QVariant SecureTextInput::handle(const QVariantMap &args)
{
    // A missing "enabled" gives an invalid QVariant, which reads as false and so withdraws the
    // request.
    setRequested(args.value(QStringLiteral("enabled")).toBool());
    return true;
}

void SecureTextInput::setRequested(bool requested)
{
    m_requested = requested;
    apply();
}

void SecureTextInput::setApplicationActive(bool active)
{
    m_active = active;
    apply();
}

void SecureTextInput::apply()
{
    const bool want = m_requested && m_active;
    if (want == m_on)
        return;
    // Recorded even when the switch is empty, so isOn() follows the state on platforms without
    // one.
    m_on = want;
    if (m_switch)
        m_switch(want);
}

SecureTextInput::Switch SecureTextInput::platformSwitch()
{
#ifdef Q_OS_MACOS
    return [](bool on) {
        if (on)
            EnableSecureEventInput();
        else
            DisableSecureEventInput();
    };
#else
    return {};
#endif
}

} // namespace orvane

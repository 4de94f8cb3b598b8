#pragma once

#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace orvane {

// The host side of setSecureTextInput on orvane/macos_setup: the sign-in
// password fields ask for secure keyboard entry while one of them has focus.
// Secure entry is system-wide (other applications stop seeing keystrokes),
// so it is on only while it is asked for AND the application is active: it
// goes off when the application deactivates and on again when it returns
// with a password field still focused. One flag is kept, so the system is
// switched once per change and the switches always pair up.
//
// On macOS the switch is the system's secure event input; elsewhere there is
// none and the handler only keeps the state.
class SecureTextInput {
public:
    using Switch = std::function<void(bool on)>;

    explicit SecureTextInput(Switch systemSwitch = platformSwitch());
    ~SecureTextInput();
    SecureTextInput(const SecureTextInput &) = delete;
    SecureTextInput &operator=(const SecureTextInput &) = delete;

    // The channel call: {"enabled": bool}. Answers true.
    QVariant handle(const QVariantMap &args);

    void setRequested(bool requested);
    void setApplicationActive(bool active);

    bool requested() const { return m_requested; }
    bool applicationActive() const { return m_active; }
    // Whether secure entry is switched on now.
    bool isOn() const { return m_on; }

    // The platform's switch, or an empty one where there is none.
    static Switch platformSwitch();

private:
    void apply();

    Switch m_switch;
    bool m_requested = false;
    bool m_active = true;
    bool m_on = false;
};

} // namespace orvane

// Secure keyboard entry behind setSecureTextInput: on only while a password
// field asks for it and the application is active, switched once per change.
#include "core/keychain/install_fingerprint_channel.h"
#include "core/keychain/secure_text_input.h"
#include "support/fake_channels.h"
#include "support/run_until.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

struct Recorder {
    // Keeps every switch in order, repeats included, so a doubled call shows up as an extra entry.
    QList<bool> calls;
    // The closure points at this Recorder, which therefore has to exist whenever the switch is
    // called, including the call made while a SecureTextInput is destroyed.
    SecureTextInput::Switch sink()
    {
        return [this](bool on) { calls << on; };
    }
};

} // namespace

TEST(SecureTextInput, FollowsTheFocusedPasswordFieldAndTheApplicationsActivity)
{
    enum Event { focus, blur, deactivate, activate };
    struct Case {
        const char *name;
        QList<Event> events;
        QList<bool> calls;
        bool onAtEnd;
    };
    // A new input counts as active with nothing requested, so one focus is enough to switch on. In
    // the fourth case focus gives true and deactivate gives false; blur then only withdraws the
    // request, so activate finds nothing to switch on and the calls stay {true, false}.
    const Case cases[] = {
        {"focus then blur", {focus, blur}, {true, false}, false},
        {"into the background with the field focused", {focus, deactivate}, {true, false}, false},
        {"back with the field still focused", {focus, deactivate, activate}, {true, false, true}, true},
        {"the field lost focus while away", {focus, deactivate, blur, activate}, {true, false}, false},
        {"focused while away, on at return", {deactivate, focus, activate}, {true}, true},
        {"repeated requests switch once", {focus, focus, activate, blur, blur}, {true, false}, false},
        {"activation alone asks for nothing", {deactivate, activate}, {}, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Recorder recorder;
        SecureTextInput input(recorder.sink());
        for (Event e : k.events) {
            // Request and activity are separate states: focus and blur set the first, the other
            // two events the second, and neither resets the other.
            if (e == focus || e == blur)
                input.setRequested(e == focus);
            else
                input.setApplicationActive(e == activate);
        }
        EXPECT_EQ(recorder.calls, k.calls);
        EXPECT_EQ(input.isOn(), k.onAtEnd);
    }
}

TEST(SecureTextInput, IsSwitchedOffWhenTheHandlerGoes)
{
    Recorder recorder;
    {
        SecureTextInput input(recorder.sink());
        input.setRequested(true);
    }
    // No blur was sent, so the closing false comes from the destructor at the end of the inner
    // scope.
    EXPECT_EQ(recorder.calls, (QList<bool>{true, false}));
}

TEST(SecureTextInput, IsServedOnTheSetUpChannelBesideTheFingerprint)
{
    ScopedChannelRegistry scoped;
    Recorder recorder;
    // Shared because the channel's handler uses the same input that the test goes on to drive
    // directly.
    auto input = std::make_shared<SecureTextInput>(recorder.sink());
    registerInstallFingerprintChannel(scoped.registry, InstallFingerprintSources::current(), input);

    const QVariant answer = runUntil(
        scoped.registry.invokeMethod(installFingerprintChannelName, "setSecureTextInput", {{"enabled", true}}));
    EXPECT_EQ(answer, QVariant(true));
    EXPECT_TRUE(input->requested());
    // Deactivation gives the false. The release then arrives while the switch is already off and
    // adds no entry, and the return to activity finds no request.
    input->setApplicationActive(false);
    runUntil(scoped.registry.invokeMethod(installFingerprintChannelName, "setSecureTextInput", {{"enabled", false}}));
    input->setApplicationActive(true);
    EXPECT_EQ(recorder.calls, (QList<bool>{true, false})) << "off in the background, and not on again once released";

    // Without a handler the method is not there; the page swallows that.
    ChannelRegistry bare;
    registerInstallFingerprintChannel(bare, InstallFingerprintSources::current());
    EXPECT_THROW(runUntil(bare.invokeMethod(installFingerprintChannelName, "setSecureTextInput", {{"enabled", true}})),
                 MissingPluginException);
}

#ifndef Q_OS_MACOS
TEST(SecureTextInput, HasNoSystemSwitchOffMacOs)
{
    EXPECT_FALSE(SecureTextInput::platformSwitch());
    SecureTextInput input;
    // With no switch to call, the request must still be tracked, not fail.
    input.setRequested(true);
    EXPECT_TRUE(input.isOn()) << "the state is kept all the same";
}
#endif

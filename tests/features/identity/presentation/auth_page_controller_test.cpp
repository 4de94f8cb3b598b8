// The sign-in page's controller in its own container against the fake service.
#include "core/auth/auth_providers.h"
#include "features/identity/application/auth_page_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_service.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using identity::AuthPageController;

// Drives the sign-in page's controller through sign-in, registration, email verification, resends
// and password reset, with PageHarness supplying the container and the fake service. A test calls
// an action, waits in idle() until the controller's busy flags are down, and then reads the view,
// errors and labels. Some routes are replaced with fixed answers to feed in unusual delays, and
// countdowns are stepped with the manual clock. Toast state is static, so it is reset before and
// after each test.
class AuthPageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // The providers have to be registered before the container can watch one of them.
        identity::registerIdentityPageProviders(page.container().registry());
        // The subscription is held for the whole test, as an open page would hold it, so that the
        // provider stays in use while the raw pointer c refers to its controller.
        watch.emplace(page.container().watch(identity::authPageProvider));
        c = page.container().notifier(identity::authPageProvider);
        ASSERT_TRUE(c);
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    // The error toast on display, or "".
    QString shownToast() const
    {
        const auto &toast = OrvaneToast::overlayToast();
        return toast ? toast->message : QString();
    }
    bool signedIn() { return page.container().read(sessionUserIdProvider)->has_value(); }
    bool idle()
    {
        // Each kind of request raises its own flag, so waiting for all four lets one helper serve
        // every action. Callers assert the result, since the wait can end without success.
        return page.waitUntil([this] { return !c->busy() && !c->verifying() && !c->resending() && !c->resetBusy(); });
    }
    // Replaces an /auth route with a fixed answer.
    void answer(const QString &path, boost::json::object data)
    {
        // The data is captured by value because the handler runs after answer() has returned.
        page.service().on("POST", path, [this, data](const FakeRequest &) { return page.service().ok(data); });
    }
    void fillRegistration(const QString &name, const QString &email, const QString &password)
    {
        c->switchMode(true);
        c->setDisplayName(name);
        c->setEmail(email);
        c->setPassword(password);
    }

    ManualClock clock; // before the service, which runs its delays on it
    PageHarness page;
    // Declared after page and so destroyed before it: the subscription ends while its container
    // still exists.
    std::optional<ProviderSubscription<identity::AuthPageState>> watch;
    AuthPageController *c = nullptr;
};

TEST_F(AuthPageControllerTest, RegistrationChecksEveryFieldAtOnceAndSendsNothing)
{
    // Each value breaks one rule: a blank name, an address without @, and a password of 7
    // characters where 8 are required. All three messages must appear after a single submit.
    fillRegistration("   ", "no-at-sign", "seven77");
    c->submit();
    EXPECT_EQ(c->emailError(), "请输入有效的邮箱地址。");
    EXPECT_EQ(c->passwordError(), "密码至少 8 位。");
    EXPECT_EQ(c->displayNameError(), "请输入显示名。");
    EXPECT_FALSE(c->busy());
    EXPECT_EQ(page.service().requestCount("/auth/register"), 0);

    // Switching the mode clears the messages and keeps the texts.
    c->switchMode(false);
    EXPECT_TRUE(c->emailError().isEmpty());
    EXPECT_TRUE(c->passwordError().isEmpty());
    EXPECT_TRUE(c->displayNameError().isEmpty());
    EXPECT_EQ(c->email(), "no-at-sign");
    EXPECT_EQ(c->password(), "seven77");
}

TEST_F(AuthPageControllerTest, SignInAppliesNoLengthRuleAndShowsTheServiceRefusalInTheCard)
{
    page.service().accounts().createAccount("short@example.cn", "pass-word-1", "短");
    c->setEmail(" short@example.cn ");
    // Six characters would fail the registration rule of 8, but sign-in sends them and leaves the
    // verdict to the service.
    c->setPassword("abcdef");
    c->submit();
    // The flag is up as soon as submit() returns, before any answer can have been handled.
    EXPECT_TRUE(c->busy());
    EXPECT_EQ(c->submitLabel(), "正在核验…");
    c->switchMode(true);
    EXPECT_TRUE(c->busy()) << "a mode switch leaves the running request alone";
    c->switchMode(false);
    ASSERT_TRUE(idle());
    EXPECT_EQ(page.service().requestCount("/auth/login"), 1);
    ASSERT_TRUE(c->hasFormError());
    EXPECT_EQ(c->formErrorMessage(), "邮箱或密码不正确。");
    // A refusal by the service carries its code and a request id; compare the local refusal in the
    // reset test, whose detail is the code alone.
    EXPECT_TRUE(c->formErrorDetail().startsWith("错误码 AUTH_INVALID_CREDENTIALS · req-"))
        << c->formErrorDetail().toStdString();
    EXPECT_EQ(c->view(), AuthPageController::View::main);

    // An empty password is caught locally. The attempt also clears the earlier card error, and the
    // login count stays at 1.
    c->setPassword("");
    c->submit();
    EXPECT_EQ(c->passwordError(), "请输入密码。");
    EXPECT_FALSE(c->hasFormError());
    EXPECT_EQ(page.service().requestCount("/auth/login"), 1);
}

TEST_F(AuthPageControllerTest, AnUnverifiedSignInOpensVerificationForTheServicesAddressAndAVerifiedCodeSignsIn)
{
    // The last argument leaves the account unverified. The address is stored with capitals and
    // typed in lower case, so the checks below can tell which spelling the controller adopts.
    page.service().accounts().createAccount("Lin@Example.cn", "pass-word-1", "林", false);
    page.service().accounts().startVerification("Lin@Example.cn");
    c->setEmail("lin@example.cn");
    c->setPassword("pass-word-1");
    c->submit();
    ASSERT_TRUE(idle());
    EXPECT_EQ(c->view(), AuthPageController::View::verify);
    EXPECT_EQ(c->verificationEmail(), "Lin@Example.cn") << "the address of the error's details";
    EXPECT_EQ(c->email(), "Lin@Example.cn");
    // This path brings no resend delay, so the countdown stays at 0 and a resend is possible at
    // once.
    EXPECT_EQ(c->resendCountdown(), 0);
    EXPECT_TRUE(c->canResend());
    EXPECT_FALSE(c->hasFormError());
    EXPECT_TRUE(c->verificationValidity().isEmpty()) << "no expiry known";
    EXPECT_EQ(shownToast(), "邮箱尚未验证，已为你打开验证页。") << "a refusal is shown in the error tone";

    // Five digits are one short, so the code is refused before a request is made.
    c->setCode("12345");
    c->verifyCode();
    EXPECT_EQ(c->codeError(), "请输入 6 位数字验证码。");
    EXPECT_EQ(page.service().requestCount("/auth/verify-email"), 0);

    c->setCode(page.service().accounts().verificationCode("Lin@Example.cn"));
    c->verifyCode();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(c->hasVerificationError()) << c->verificationErrorMessage().toStdString();
    // A separate wait, because the session may be published after the controller's own flags have
    // dropped.
    ASSERT_TRUE(page.waitUntil([this] { return signedIn(); })) << "the verified session is published";
    EXPECT_EQ(c->view(), AuthPageController::View::main);
    EXPECT_FALSE(c->registerMode());
    EXPECT_TRUE(c->code().isEmpty());
}

TEST_F(AuthPageControllerTest, AWrongCodeShowsTheAttemptsLeftUnderTheFieldAndTheTableTextInTheCard)
{
    fillRegistration("林小满", "xm@example.cn", "pass-word-1");
    c->submit();
    ASSERT_TRUE(idle());
    ASSERT_EQ(c->view(), AuthPageController::View::verify);
    // The expiry is a time of day that depends on when the test runs, so its shape is checked
    // instead of its value.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d 前有效$").match(c->verificationValidity()).hasMatch())
        << c->verificationValidity().toStdString();
    const QString right = page.service().accounts().verificationCode("xm@example.cn");
    // The right code could happen to be 000000; the other choice guarantees a wrong one.
    c->setCode(right == "000000" ? "111111" : "000000");
    c->verifyCode();
    ASSERT_TRUE(idle());
    // The first wrong try leaves 4 attempts, and that number appears under the field while the
    // card shows the general text.
    EXPECT_EQ(c->codeError(), QString("验证码不正确，还可尝试 %1 次。").arg(4));
    EXPECT_EQ(c->verificationErrorMessage(), "验证码不正确，请检查后重试。");
    EXPECT_TRUE(c->verificationErrorDetail().startsWith("错误码 EMAIL_VERIFICATION_INVALID"));

    // The same refusal without attemptsRemaining leaves only the card.
    page.service().on("POST", "/auth/verify-email", [this](const FakeRequest &) {
        return page.service().error(400, "EMAIL_VERIFICATION_INVALID", "bad code");
    });
    // The code field still holds the wrong code. The count from the previous refusal must
    // disappear, since this answer has none to replace it.
    c->verifyCode();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(c->codeError().isEmpty());
    EXPECT_TRUE(c->hasVerificationError());
    EXPECT_FALSE(signedIn());
}

TEST_F(AuthPageControllerTest, RegistrationOpensVerificationWithTheChallengesClampedDelay)
{
    struct Case {
        boost::json::value delay; // null: omitted
        const char *delivery;
        int countdown;
    };
    // Delays are held between 1 and 900 seconds: 0 and -5 give 1, and 5000 gives 900. An omitted
    // delay gives 30. A failed delivery gives 0 despite its delay of 90, so the user can ask for
    // another code immediately.
    const Case cases[] = {
        {60, "sent", 60}, {0, "sent", 1},        {5000, "sent", 900},
        {-5, "sent", 1},  {nullptr, "sent", 30}, {90, "failed", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(boost::json::serialize(k.delay) + " " + k.delivery);
        page.service().on("POST", "/auth/register", [this, k](const FakeRequest &) {
            boost::json::object challenge{{"email", "new@example.cn"}, {"emailDelivery", k.delivery}};
            // Leaves the member out altogether when the row has no delay, instead of sending a
            // null.
            if (!k.delay.is_null())
                challenge["resendAfterSeconds"] = k.delay;
            return page.service().ok(challenge, 201);
        });
        // The previous row ended in the verification view, so each round goes back to the main
        // view first.
        c->backToLogin();
        fillRegistration("新人", "new@example.cn", "pass-word-1");
        c->submit();
        ASSERT_TRUE(idle());
        ASSERT_EQ(c->view(), AuthPageController::View::verify);
        EXPECT_EQ(c->resendCountdown(), k.countdown);
        EXPECT_EQ(c->deliveryFailed(), std::string(k.delivery) == "failed");
        EXPECT_EQ(c->canResend(), k.countdown == 0);
        EXPECT_FALSE(signedIn()) << "registration alone never signs in";
    }
}

TEST_F(AuthPageControllerTest, ResendClampsTheServicesDelayAndTheCountdownRunsDownToZero)
{
    page.service().accounts().createAccount("wait@example.cn", "pass-word-1", "等", false);
    page.service().accounts().startVerification("wait@example.cn");
    c->setEmail("wait@example.cn");
    c->setPassword("pass-word-1");
    // Signing in to an unverified account is the way into the verification view here, and it
    // starts no countdown.
    c->submit();
    ASSERT_TRUE(idle());
    ASSERT_EQ(c->view(), AuthPageController::View::verify);

    for (const auto &[delay, countdown] : std::vector<std::pair<int, int>>{{0, 1}, {5000, 900}, {-30, 1}, {45, 45}}) {
        SCOPED_TRACE(delay);
        answer("/auth/resend-verification", {{"email", "wait@example.cn"}, {"resendAfterSeconds", delay}});
        // Clears the countdown left by the previous row; with seconds remaining, resendCode()
        // would be refused and send nothing.
        c->startResendCountdown(0);
        c->resendCode();
        EXPECT_TRUE(c->resending());
        EXPECT_EQ(c->resendButtonLabel(), "正在发送…");
        ASSERT_TRUE(idle());
        EXPECT_EQ(c->resendCountdown(), countdown);
        EXPECT_EQ(c->resendButtonLabel(), QString("重新发送（%1 s）").arg(countdown));
        EXPECT_EQ(c->verifyResendLead(), QString("%1 秒后可重新发送").arg(countdown));
        // The toast from the sign-in may still be showing, so it is allowed; a different text
        // would mean that the resend put up an error.
        EXPECT_TRUE(shownToast().isEmpty() || shownToast() == "邮箱尚未验证，已为你打开验证页。")
            << "the success note is not an error";
    }

    // A countdown refuses a resend until it has run out, one second a tick.
    c->startResendCountdown(2);
    // Earlier rows already used this route, so the check compares with the count taken here and
    // not with 0.
    const int before = page.service().requestCount("/auth/resend-verification");
    c->resendCode();
    EXPECT_EQ(page.service().requestCount("/auth/resend-verification"), before);
    clock.advance(1000);
    EXPECT_EQ(c->resendCountdown(), 1);
    clock.advance(1000);
    EXPECT_EQ(c->resendCountdown(), 0);
    EXPECT_FALSE(c->countdownRunning());
    EXPECT_EQ(c->resendButtonLabel(), "重新发送");
    EXPECT_EQ(c->verifyResendLead(), "没有收到验证码？");

    // A failed resend leaves the countdown at 0 and the button enabled again.
    page.service().serverError(500, FaultScope{"POST", "/auth/resend-verification"});
    c->resendCode();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(c->hasVerificationError());
    EXPECT_EQ(c->resendCountdown(), 0);
    EXPECT_TRUE(c->canResend());

    // Leaving the view stops the countdown.
    c->startResendCountdown(30);
    c->backToLogin();
    EXPECT_FALSE(c->countdownRunning());
    EXPECT_EQ(c->view(), AuthPageController::View::main);
    // Going back keeps the address and password, so the user can sign in without typing them
    // again.
    EXPECT_EQ(c->email(), "wait@example.cn");
    EXPECT_EQ(c->password(), "pass-word-1");
}

TEST_F(AuthPageControllerTest, PasswordResetRunsItsTwoStagesAndReturnsToSignIn)
{
    page.service().accounts().createAccount("reset@example.cn", "old-pass-1", "重置");
    // The reset view uses the same email field as sign-in, so clearing it here makes sendReset()
    // fail its local check.
    c->setEmail("");
    c->openForgot();
    EXPECT_EQ(c->view(), AuthPageController::View::reset);
    c->sendReset();
    EXPECT_EQ(c->resetErrorMessage(), "请输入有效的邮箱地址。");
    EXPECT_EQ(c->resetErrorDetail(), "错误码 VALIDATION_FAILED");
    EXPECT_EQ(page.service().requestCount("/auth/forgot-password"), 0);

    // Stage one: the code is sent, with the service's cooldown.
    c->setEmail("reset@example.cn");
    c->sendReset();
    EXPECT_FALSE(c->hasResetError()) << "a new send clears the error";
    EXPECT_TRUE(c->resetBusy());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(c->resetCodeSent());
    EXPECT_EQ(c->resendCountdown(), 60);
    // Read before the loop below replaces the route. Those fixed answers issue no new code, so
    // this one still works in stage two.
    const QString code = page.service().accounts().resetCode("reset@example.cn");
    ASSERT_FALSE(code.isEmpty());

    // Resends clamp the cooldown: 0 gives one second, 5000 gives 900.
    for (const auto &[cooldown, countdown] : std::vector<std::pair<int, int>>{{0, 1}, {5000, 900}, {-7, 1}}) {
        SCOPED_TRACE(cooldown);
        answer("/auth/forgot-password", {{"cooldownSeconds", cooldown}});
        // As with verification, a running countdown would block the next resend.
        c->startResendCountdown(0);
        c->resendReset();
        EXPECT_TRUE(c->resending());
        ASSERT_TRUE(idle());
        EXPECT_EQ(c->resendCountdown(), countdown);
    }
    // The last row's cooldown of -7 was raised to 1, which the lead text now shows; one tick of
    // the clock then ends it.
    EXPECT_EQ(c->resetResendLead(), "1 秒后可重新发送");
    clock.advance(1000);
    EXPECT_EQ(c->resendCountdown(), 0);
    EXPECT_EQ(c->resetResendLead(), "没有收到重置码？");

    // Stage two: local checks first, nothing sent.
    c->setCode("12345");
    c->setNewPassword("new-pass-1");
    c->submitReset();
    EXPECT_EQ(c->resetErrorMessage(), "请输入 6 位数字重置码。");
    c->setCode(code);
    c->setNewPassword("seven77");
    c->submitReset();
    EXPECT_EQ(c->resetErrorMessage(), "新密码至少 8 位。");
    EXPECT_EQ(page.service().requestCount("/auth/reset-password"), 0);

    c->setNewPassword("new-pass-1");
    c->submitReset();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(c->hasResetError()) << c->resetErrorMessage().toStdString();
    // Success returns to the sign-in view with the address kept and the countdown stopped.
    EXPECT_EQ(c->view(), AuthPageController::View::main);
    EXPECT_FALSE(c->registerMode());
    EXPECT_EQ(c->email(), "reset@example.cn");
    EXPECT_FALSE(c->countdownRunning());
    EXPECT_FALSE(signedIn()) << "a reset does not sign in";

    c->openForgot();
    EXPECT_FALSE(c->resetCodeSent()) << "reopening starts over";
    EXPECT_TRUE(c->code().isEmpty());
    EXPECT_TRUE(c->newPassword().isEmpty());
    c->backToLoginFromReset();

    // Leaving the reset view kept the address, so the password is all that has to be set. Signing
    // in with it proves that the service really changed it.
    c->setPassword("new-pass-1");
    c->submit();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(page.waitUntil([this] { return signedIn(); })) << "the new password signs in";
}

} // namespace
} // namespace orvane::test

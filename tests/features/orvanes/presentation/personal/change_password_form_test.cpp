// The change-password form's controller against the fake service, on a
// manual clock: the checks in their order send nothing, a wrong current
// password reads "当前密码不正确。", and a success closes the form exactly
// 900 ms later.
#include "core/auth/auth_providers.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/privacy/privacy_security_controller.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::orvanes;

const QString kChangePassword = QStringLiteral("/auth/change-password");

// Works on the controller alone, without a QML page. The service's answers are awaited through the
// page harness, while the delay before closing passes only when a test advances the manual clock.
class ChangePasswordFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        registerOrvanePageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // The subscription is a member, so it lasts as long as the raw privacy pointer is used;
        // being declared after page, it is also dropped before the container it came from.
        watch = page.container().watch(privacySecurityProvider);
        privacy = page.container().notifier(privacySecurityProvider);
        ASSERT_TRUE(privacy);
    }
    int sent() { return page.service().requestCount(kChangePassword, "POST"); }
    // Waits for the submission to end, whether well or badly; callers have to look at
    // passwordDone() or passwordError() for the outcome.
    bool settled()
    {
        return page.waitUntil([&] { return !privacy->changingPassword(); });
    }

    ManualClock clock; // before the service, which runs its timers on it
    PageHarness page;
    Subscription watch;
    PrivacySecurityController *privacy = nullptr;
};

// The first check that applies wins, whatever else is wrong.
TEST_F(ChangePasswordFormTest, TheChecksInTheirOrderSendNothing)
{
    struct Case {
        const char *current, *next, *repeat, *error;
    };
    // Some rows break several rules, to fix the order: the first has an empty current password, a
    // new one that is too short and a repeat that differs, yet only the first is reported.
    // "short-1" has 7 characters; "new pass 1" and the Chinese one are long enough and fail on
    // their characters. The last row passes the other checks and fails only for being the current
    // password.
    const Case cases[] = {
        {"", "短", "不一样", "请输入当前密码。"},
        {"pass-word-1", "short-1", "short-1", "新密码至少 8 位。"},
        {"pass-word-1", "new pass 1", "new pass 1",
         "新密码仅支持英文、数字与符号（可见 ASCII 字符），不能包含空格或中文。"},
        {"pass-word-1", "新的密码abcdefg", "新的密码abcdefg",
         "新密码仅支持英文、数字与符号（可见 ASCII 字符），不能包含空格或中文。"},
        {"pass-word-1", "new-pass-1", "new-pass-2", "两次输入的新密码不一致。"},
        {"pass-word-1", "pass-word-1", "pass-word-1", "新密码不能与当前密码相同。"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.next);
        // A false return means that nothing was submitted, so changingPassword() must be false
        // straight away.
        EXPECT_FALSE(privacy->changePassword(QString::fromUtf8(k.current), QString::fromUtf8(k.next),
                                             QString::fromUtf8(k.repeat)));
        EXPECT_EQ(privacy->passwordError(), QString::fromUtf8(k.error));
        EXPECT_FALSE(privacy->changingPassword());
    }
    EXPECT_EQ(sent(), 0);
    // One over the limit of 128, and made of plain letters so that only the length can be at
    // fault.
    const QString tooLong(129, QLatin1Char('a'));
    EXPECT_FALSE(privacy->changePassword(QStringLiteral("pass-word-1"), tooLong, tooLong));
    EXPECT_EQ(privacy->passwordError(), QStringLiteral("新密码最多 128 位。"));
}

TEST_F(ChangePasswordFormTest, AWrongCurrentPasswordKeepsTheFormOpen)
{
    QSignalSpy finished(privacy, &PrivacySecurityController::passwordFormFinished);
    // True says only that the form was submitted; the wrong password becomes known with the
    // service's answer.
    ASSERT_TRUE(privacy->changePassword(QStringLiteral("not-mine-1"), QStringLiteral("new-pass-1"),
                                        QStringLiteral("new-pass-1")));
    EXPECT_FALSE(privacy->changePassword(QStringLiteral("not-mine-1"), QStringLiteral("new-pass-1"),
                                         QStringLiteral("new-pass-1")))
        << "a second tap while submitting does nothing";
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(privacy->passwordError(), QStringLiteral("当前密码不正确。"));
    EXPECT_FALSE(privacy->passwordDone());
    // Well past the 900 ms of a success, so a close that was wrongly scheduled would have fired by
    // now.
    clock.advance(2000);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ChangePasswordFormTest, ASuccessClosesTheForm900MsLater)
{
    // passwordChanged comes with the success itself, passwordFormFinished only with the delayed
    // close, so the two are counted apart.
    QSignalSpy changed(privacy, &PrivacySecurityController::passwordChanged);
    QSignalSpy finished(privacy, &PrivacySecurityController::passwordFormFinished);
    ASSERT_TRUE(privacy->changePassword(QStringLiteral("pass-word-1"), QStringLiteral("new-pass-1"),
                                        QStringLiteral("new-pass-1")));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(privacy->passwordDone()) << privacy->passwordError().toStdString();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(privacy->changePassword(QStringLiteral("new-pass-1"), QStringLiteral("new-pass-2"),
                                         QStringLiteral("new-pass-2")))
        << "done: the form takes nothing more";
    // 899 and then 1 pin the delay to exactly 900 ms, and the further 5000 show that the close is
    // signalled only once.
    clock.advance(899);
    EXPECT_EQ(finished.count(), 0);
    clock.advance(1);
    EXPECT_EQ(finished.count(), 1);
    clock.advance(5000);
    EXPECT_EQ(finished.count(), 1);

    // Opened again, the form starts clear; a close still pending from an
    // earlier success is dropped.
    privacy->resetPasswordForm();
    EXPECT_FALSE(privacy->passwordDone());
    // The current password is now new-pass-1, because the first change went through in the
    // service.
    ASSERT_TRUE(privacy->changePassword(QStringLiteral("new-pass-1"), QStringLiteral("new-pass-2"),
                                        QStringLiteral("new-pass-2")));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(privacy->passwordDone());
    // The reset comes 400 ms into the 900. Another 1000 ms takes the clock to 1400, past the time
    // the old close was due, and the count stays at 1, so a reopened form is not shut by an
    // earlier success.
    clock.advance(400);
    privacy->resetPasswordForm();
    clock.advance(1000);
    EXPECT_EQ(finished.count(), 1);
}

} // namespace
} // namespace orvane::test

// The rules of the personal pages as pure functions: the hub's greeting and
// gesture thresholds, the privacy forms' checks, and the transcription form's
// validation, request and provider switch.
#include "features/orvanes/application/about/about_controller.h"
#include "features/orvanes/application/hub/hub_rules.h"
#include "features/orvanes/application/privacy/privacy_rules.h"
#include "features/orvanes/application/transcription/voice_transcription_rules.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::orvanes {
namespace {

// Checks the rules behind the personal pages as plain function calls, with no window, service or
// session. Most tests are tables that put values on both sides of a limit, so moving a limit by
// one step fails a named row. The hub rules cover greeting, card tilt, bounce and row texts, the
// privacy rules the password forms and presence names. The transcription rules follow a form from
// its starting values through the provider switch and the save check to the request body.
TEST(HubRules, GreetingFollowsTheLocalHour)
{
    // The rows come in pairs around the changes of greeting: 4 and 5, 10 and 11, 12 and 13, 17 and
    // 18, with 0 and 23 as the ends of the day.
    const struct {
        int hour;
        const char *greeting;
    } cases[] = {{0, "夜深了"},  {4, "夜深了"},  {5, "早上好"},  {10, "早上好"}, {11, "中午好"},
                 {12, "中午好"}, {13, "下午好"}, {17, "下午好"}, {18, "晚上好"}, {23, "晚上好"}};
    for (const auto &c : cases)
        EXPECT_EQ(hubGreeting(c.hour), QString::fromUtf8(c.greeting)) << c.hour;
}

TEST(HubRules, TiltStartsOnlyPastSixPixelsAndYieldsToMostlyVerticalDrags)
{
    // A start away from the origin catches code that uses the position instead of the distance
    // moved. For {110, 117} the move is dx 10, dy 17, and 17 is above both 14 and 1.6 × 10 = 16,
    // so the page scrolls.
    const QPointF down(100, 100);
    const struct {
        QPointF to;
        TiltMove expected;
    } cases[] = {
        {{105, 100}, TiltMove::ignore},   // under 6 px
        {{100, 105.9}, TiltMove::ignore}, // under 6 px, vertical
        {{106, 100}, TiltMove::track},    // horizontal, at 6 px
        {{100, 114}, TiltMove::track},    // vertical but not beyond 14 px
        {{100, 115}, TiltMove::scroll},   // vertical beyond 14 px
        {{110, 117}, TiltMove::scroll},   // more than 1.6 × dx and beyond 14 px
        {{110, 116}, TiltMove::track},    // exactly 1.6 ×: not more
    };
    for (const auto &c : cases)
        EXPECT_EQ(hubTiltMove(down, c.to), c.expected) << c.to.x() << "," << c.to.y();
}

TEST(HubRules, TrackedPoseAndSpringBack)
{
    // A pointer outside a 200 by 100 card: 300 / 200 = 1.5 is held at 1 and -20 / 100 = -0.2 at 0.
    // That corner gives the full tilt of 1 and -1.
    const auto pose = hubTrack({300, -20}, {200, 100});
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->glareCentre, QPointF(1, 0)) << "clamped to the card";
    EXPECT_EQ(pose->tilt, QPointF(1, -1));
    EXPECT_DOUBLE_EQ(pose->glare, 1.0);
    // With a width of 0 the position cannot be expressed as a share of the card, so there is no
    // pose at all.
    EXPECT_FALSE(hubTrack({10, 10}, {0, 100})) << "no size: ignored";

    // Past rest the spring overshoots: tilt follows, glare never turns negative.
    const TiltPose over = hubSpringPose(*pose, -0.1);
    // The spring value scales the pose: a tilt of 1 at -0.1 gives -0.1, while the glare would also
    // be -0.1 and is held at 0.
    EXPECT_NEAR(over.tilt.x(), -0.1, 1e-9);
    EXPECT_DOUBLE_EQ(over.glare, 0.0);
    EXPECT_DOUBLE_EQ(hubSpringPose(*pose, 0.5).glare, 0.5);
}

TEST(HubRules, BounceShrinksToEightyEightPercentAndSettlesAtOne)
{
    EXPECT_DOUBLE_EQ(hubBounceScale(0), 1.0);
    // The low point lies at 0.3 of the run, not in the middle. The two checks below show that the
    // scale is still on its way down at 0.15.
    EXPECT_NEAR(hubBounceScale(0.3), 0.88, 1e-9);
    EXPECT_LT(hubBounceScale(0.15), 1.0);
    EXPECT_GT(hubBounceScale(0.15), 0.88);
    EXPECT_DOUBLE_EQ(hubBounceScale(1.0), 1.0);
    // Samples the run in steps of 0.01 to show that the curve does not dip below its low point.
    // 0.879 leaves room for rounding around 0.88.
    for (double v = 0; v <= 1.0; v += 0.01)
        EXPECT_GE(hubBounceScale(v), 0.879) << v;
}

TEST(HubRules, EntryValues)
{
    // The automatic schedule wins over the chosen mode: dark is passed here and in the next line,
    // and only the flag differs.
    EXPECT_EQ(hubAppearanceValue(true, ThemeMode::dark), QStringLiteral("按时间段自动"));
    EXPECT_EQ(hubAppearanceValue(false, ThemeMode::dark), QStringLiteral("深色"));
    EXPECT_EQ(hubAppearanceValue(false, ThemeMode::system), QStringLiteral("跟随系统"));
    EXPECT_EQ(hubRetentionValue(std::nullopt), QStringLiteral("90 天")) << "signed out";
    EXPECT_EQ(hubRetentionValue(180), QStringLiteral("180 天"));
    EXPECT_EQ(hubUserCodeText(QStringLiteral("K7Q2"), false), QStringLiteral("ID K7Q2"));
    EXPECT_EQ(hubUserCodeText(QStringLiteral("K7Q2"), true), QStringLiteral("已复制 ID"));
}

TEST(PrivacyRules, ChangePasswordChecksRunInOrder)
{
    // `error` has three meanings: a text must match exactly, an empty one means accepted, and null
    // means refused with a wording that just has to mention the new password.
    const struct {
        const char *current, *next, *repeat, *error;
    } cases[] = {
        {"", "new-pass-1", "new-pass-1", "请输入当前密码。"},
        {"old-pass-1", "short", "short", nullptr}, // the policy's own text
        {"old-pass-1", "new-pass-1", "new-pass-2", "两次输入的新密码不一致。"},
        {"old-pass-1", "old-pass-1", "old-pass-1", "新密码不能与当前密码相同。"},
        {"old-pass-1", "new-pass-1", "new-pass-1", ""},
    };
    for (const auto &c : cases) {
        const auto error =
            changePasswordError(QString::fromUtf8(c.current), QString::fromUtf8(c.next), QString::fromUtf8(c.repeat));
        // The null test has to come first, since the next branch dereferences the pointer.
        if (!c.error)
            EXPECT_TRUE(error && error->contains(QStringLiteral("新密码"))) << c.next;
        else if (!*c.error)
            EXPECT_FALSE(error);
        else
            EXPECT_EQ(error.value_or(QString()), QString::fromUtf8(c.error));
    }
}

TEST(PrivacyRules, DeletionPasswordIsSentAsTyped)
{
    EXPECT_EQ(deletePasswordError(QString()).value_or(QString()), QStringLiteral("请输入当前密码以确认注销。"));
    EXPECT_FALSE(deletePasswordError(QStringLiteral("   "))) << "blanks are a password";
    // For this code the service's own message ("x") is dropped in favour of a fixed text. For
    // other codes, such as the one below, the message is passed through.
    EXPECT_EQ(credentialFailureText(QStringLiteral("AUTH_INVALID_CREDENTIALS"), QStringLiteral("x")),
              QStringLiteral("当前密码不正确。"));
    EXPECT_EQ(credentialFailureText(QStringLiteral("RATE_LIMITED"), QStringLiteral("请求太频繁")),
              QStringLiteral("请求太频繁"));
}

TEST(PrivacyRules, PresenceChoicesByName)
{
    // Fatal, because front() on an empty container is undefined.
    ASSERT_EQ(presenceChoices().size(), 3u);
    EXPECT_EQ(presenceChoices().front(), PresenceVisibility::everyone);
    EXPECT_EQ(presenceFromName(QStringLiteral("nobody")), PresenceVisibility::nobody);
    EXPECT_FALSE(presenceFromName(QStringLiteral("NOBODY"))) << "names are the lower-case members";
    EXPECT_EQ(presenceLabel(PresenceVisibility::friends), QStringLiteral("好友"));
}

TEST(AboutRules, ProxyRuleIsOneLineWithoutSpaces)
{
    const QString rule = directProxyRule(QStringLiteral("api.orvane.cn"));
    EXPECT_EQ(rule, QStringLiteral("DOMAIN,api.orvane.cn,DIRECT"));
    EXPECT_FALSE(rule.contains(QLatin1Char(' ')));
    EXPECT_FALSE(rule.contains(QLatin1Char('\n')));
}

// A configuration that is set up and enabled. The base URL is the parameter because the save check
// compares it to decide whether the stored key may be kept.
OrvaneAsrConfig storedConfig(const QString &baseUrl)
{
    OrvaneAsrConfig c;
    c.configured = true;
    c.enabled = true;
    c.provider = OrvaneAsrProvider::openaiCompatible;
    c.baseUrl = baseUrl;
    c.model = QStringLiteral("whisper-1");
    c.apiKeyMask = QStringLiteral("sk-****abcd");
    return c;
}

// A refused row breaks one rule and is otherwise valid, so the expected text points to that rule.
// The offline row, for example, would be accepted if it were online.
TEST(TranscriptionRules, SaveValidationTable)
{
    const auto none = std::optional<OrvaneAsrConfig>();
    // One row repeats this address with blanks around it and leaves the key empty. It is accepted,
    // so the comparison must ignore the blanks.
    const auto stored = std::optional<OrvaneAsrConfig>(storedConfig(QStringLiteral("https://asr.example.cn/v1")));
    const auto deepseek = OrvaneAsrProvider::deepseek;
    const auto openai = OrvaneAsrProvider::openaiCompatible;
    const struct {
        const char *name;
        bool online;
        OrvaneAsrProvider provider;
        const char *baseUrl, *model, *key;
        std::optional<OrvaneAsrConfig> config;
        const char *error; // empty: accepted
    } cases[] = {
        {"offline", false, deepseek, "https://api.deepseek.com", "", "sk-1", none,
         "当前网络不可用，联网后才能保存语音转写配置"},
        {"http refused", true, deepseek, "http://api.deepseek.com", "", "sk-1", none,
         "接口地址必须为有效的 HTTPS 地址"},
        {"upper-case HTTPS accepted", true, deepseek, "HTTPS://api.deepseek.com", "", "sk-1", none, ""},
        {"no host refused", true, deepseek, "https://", "", "sk-1", none, "接口地址必须为有效的 HTTPS 地址"},
        {"not a URL", true, deepseek, "api.deepseek.com", "", "sk-1", none, "接口地址必须为有效的 HTTPS 地址"},
        {"model required", true, openai, "https://api.openai.com/v1", "  ", "sk-1", none,
         "请填写模型名称（如 whisper-1）"},
        {"deepseek needs no model", true, deepseek, "https://api.deepseek.com", "", "sk-1", none, ""},
        {"first needs a key", true, deepseek, "https://api.deepseek.com", "", "  ", none, "首次配置请填写 API Key"},
        {"same base URL keeps key", true, openai, " https://asr.example.cn/v1 ", "whisper-1", "", stored, ""},
        {"new base URL needs key", true, openai, "https://other.example.cn/v1", "whisper-1", "", stored,
         "更换接口地址时请重新填写 API Key"},
        {"new base URL with key", true, openai, "https://other.example.cn/v1", "whisper-1", "sk-2", stored, ""},
    };
    for (const auto &c : cases) {
        AsrForm form;
        form.online = c.online;
        form.provider = c.provider;
        form.baseUrl = QString::fromUtf8(c.baseUrl);
        form.model = QString::fromUtf8(c.model);
        form.apiKey = QString::fromUtf8(c.key);
        const auto refusal = asrSaveRefusal(form, c.config);
        // Acceptance is an empty optional, which value_or turns into an empty text to match the
        // table's "".
        EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.error)) << c.name;
    }
}

// Runs the form through asrChangeOf and the repository's body builder together, since what matters
// is the JSON that is sent.
TEST(TranscriptionRules, RequestCarriesModelOnlyForAProviderThatTakesOne)
{
    AsrForm form;
    form.provider = OrvaneAsrProvider::deepseek;
    form.baseUrl = QStringLiteral(" https://api.deepseek.com ");
    form.model = QStringLiteral("whisper-1"); // left over from the other provider
    form.apiKey = QStringLiteral(" sk-secret ");
    auto body = OrvaneRepository::asrConfigBody(asrChangeOf(form));
    EXPECT_FALSE(body.contains("model"));
    // The blanks around the address and the key typed into the form are gone in the body.
    EXPECT_EQ(body.at("baseUrl").as_string(), "https://api.deepseek.com");
    EXPECT_EQ(body.at("apiKey").as_string(), "sk-secret");

    // The same form is used again with its model untouched, so the text that was left out before
    // must now be sent.
    form.provider = OrvaneAsrProvider::openaiCompatible;
    form.apiKey = QStringLiteral("   ");
    body = OrvaneRepository::asrConfigBody(asrChangeOf(form));
    EXPECT_EQ(body.at("model").as_string(), "whisper-1");
    EXPECT_FALSE(body.contains("apiKey")) << "an empty key keeps the stored one";
}

TEST(TranscriptionRules, ProviderSwitchFollowsDefaultsAndKeepsTypedTexts)
{
    const auto deepseek = OrvaneAsrProvider::deepseek;
    const auto openai = OrvaneAsrProvider::openaiCompatible;
    // No configuration at all is how a first-time sheet opens.
    const AsrSheetStart start = asrSheetStart(std::nullopt);
    EXPECT_EQ(start.provider, deepseek);
    EXPECT_TRUE(start.enabled);
    EXPECT_TRUE(start.model.isEmpty());

    // The texts are still the provider's defaults, so they count as untouched and are replaced by
    // the next provider's on a switch.
    AsrTexts texts{start.baseUrl, start.model};
    texts = asrTextsAfterSwitch(deepseek, openai, texts);
    EXPECT_EQ(texts.baseUrl, orvaneAsrProviderDefaultBaseUrl(openai));
    EXPECT_EQ(texts.model, QStringLiteral("whisper-1"));
    texts = asrTextsAfterSwitch(openai, deepseek, texts);
    EXPECT_EQ(texts.baseUrl, orvaneAsrProviderDefaultBaseUrl(deepseek));
    EXPECT_TRUE(texts.model.isEmpty());

    // This address is not the default of the provider being left, so it counts as typed and has to
    // survive the switch there and back.
    const AsrTexts typed{QStringLiteral("https://asr.example.cn"), QString()};
    const AsrTexts there = asrTextsAfterSwitch(deepseek, openai, typed);
    EXPECT_EQ(there.baseUrl, typed.baseUrl);
    EXPECT_EQ(asrTextsAfterSwitch(openai, deepseek, there).baseUrl, typed.baseUrl);
}

// The two flags say loading and failed, in that order. They are looked at before the
// configuration, which decides the text when neither is set.
TEST(TranscriptionRules, RowAndHintTexts)
{
    const auto stored = storedConfig(QStringLiteral("https://asr.example.cn/v1"));
    EXPECT_EQ(asrKeyHint(stored), QStringLiteral("sk-****abcd · 留空保持不变"));
    EXPECT_FALSE(asrKeyHint(std::nullopt).contains(QStringLiteral("留空")));
    EXPECT_EQ(asrRowValue(std::nullopt, true, false), QStringLiteral("加载中…"));
    EXPECT_EQ(asrRowValue(std::nullopt, false, false), QString());
    // A failed load is shown even though a configuration is at hand, since that one may be out of
    // date.
    EXPECT_EQ(asrRowValue(stored, false, true), QStringLiteral("加载失败"));
    EXPECT_EQ(asrRowValue(stored, false, false), QStringLiteral("已开启"));
    OrvaneAsrConfig off = stored;
    off.enabled = false;
    EXPECT_EQ(asrRowValue(off, false, false), QStringLiteral("已停用"));
    // `enabled` stays false here, so the row shows that "not configured" takes precedence over
    // "disabled".
    off.configured = false;
    EXPECT_EQ(asrRowValue(off, false, false), QStringLiteral("未配置"));
    EXPECT_EQ(asrSheetStart(off).enabled, true) << "not configured: starts enabled";
}

} // namespace
} // namespace orvane::orvanes

/*
 * Pins down how an API error presents itself: its text form, the yes-or-no questions asked of its
 * code, the field errors read from its JSON details and the sentence shown to the user. Small
 * helpers build the exceptions from literals, and tables of cases run over them. The last test
 * calls the localiser for validation texts directly, where the order of the rules matters.
 */
#include "core/errors/api_exception.h"
#include "core/errors/error_messages.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A null pointer means an exception without details, which is not the same as an empty object.
// Malformed JSON or a top-level value other than an object throws, so a mistake in a case shows up
// as a failed test.
std::optional<boost::json::object> details(const char *json)
{
    if (!json)
        return std::nullopt;
    return boost::json::parse(json).as_object();
}

// The status is fixed at 422 and there is no request id, since the cases vary only the code, the
// message and the details.
ApiException make(const char *code, const char *message, const char *detailsJson = nullptr)
{
    return ApiException(QString::fromUtf8(code), QString::fromUtf8(message), 422, std::nullopt, details(detailsJson));
}

TEST(ApiExceptionTest, TextFormShowsOnlyWhatIsSet)
{
    // An absent status or request id drops out together with its label, and each can be missing
    // without the other: the third check has a request id but no status.
    EXPECT_EQ(ApiException("NOT_FOUND", "gone", 404, QStringLiteral("req-1")).toString(),
              QStringLiteral("ApiException(NOT_FOUND http=404 requestId=req-1) gone"));
    EXPECT_EQ(ApiException("NETWORK_TIMEOUT", "slow").toString(), QStringLiteral("ApiException(NETWORK_TIMEOUT) slow"));
    EXPECT_EQ(ApiException("X", "m", std::nullopt, QStringLiteral("r")).toString(),
              QStringLiteral("ApiException(X requestId=r) m"));
    // what() gives UTF-8 bytes, so the Chinese message must survive the way through QString and
    // back.
    EXPECT_STREQ(ApiException("A", "中文").what(), "ApiException(A) 中文");
}

// The codes are compared whole and by letter case. SCHEDULE_VERSION_CONFLICT answers no although
// three other codes with the same ending count as conflicts, and AUTH_SCOPE_DENIED and
// auth_required are near misses too, so a match by prefix, suffix or ignored case would fail. No
// code in the table answers yes to more than one question.
TEST(ApiExceptionTest, Predicates)
{
    struct Case {
        const char *code;
        bool authExpired, versionConflict, permissionDenied, gateBlocked;
    };
    const Case cases[] = {
        {"AUTH_REQUIRED", true, false, false, false},
        {"AUTH_INVALID_TOKEN", true, false, false, false},
        {"AUTH_REFRESH_INVALID", true, false, false, false},
        {"AUTH_REFRESH_REUSED", true, false, false, false},
        {"SESSION_EXPIRED", false, false, false, false},
        {"ITEM_VERSION_CONFLICT", false, true, false, false},
        {"TASK_VERSION_CONFLICT", false, true, false, false},
        {"BLUEPRINT_VERSION_CONFLICT", false, true, false, false},
        {"SCHEDULE_VERSION_CONFLICT", false, false, false, false},
        {"AUTH_PERMISSION_DENIED", false, false, true, false},
        {"AUTH_FORBIDDEN", false, false, true, false},
        {"AUTH_SCOPE_DENIED", false, false, false, false},
        {"PRECONDITIONS_INCOMPLETE", false, false, false, true},
        {"FINAL_CONFIRMATION_NOT_READY", false, false, false, true},
        {"DEPENDENCIES_INCOMPLETE", false, false, false, true},
        {"TASK_FROZEN", false, false, false, true},
        {"CONFIRMATION_ALREADY_EXISTS", false, false, false, true},
        {"auth_required", false, false, false, false},
    };
    for (const Case &c : cases) {
        const ApiException e(c.code, "m");
        EXPECT_EQ(e.isAuthExpired(), c.authExpired) << c.code;
        EXPECT_EQ(e.isVersionConflict(), c.versionConflict) << c.code;
        EXPECT_EQ(e.isPermissionDenied(), c.permissionDenied) << c.code;
        EXPECT_EQ(e.isGateBlocked(), c.gateBlocked) << c.code;
    }
}

// A null details pointer stands for an exception without details; make passes it on as such.
struct UserMessageCase {
    const char *code;
    const char *message;
    const char *details;
    const char *expected;
};

// GoogleTest finds this by the argument's type and uses it to print a parameter. Without it a
// failing case would be shown as the raw bytes of its pointers.
void PrintTo(const UserMessageCase &c, std::ostream *os)
{
    *os << c.code << " " << (c.details ? c.details : "no details");
}

class UserMessage : public ::testing::TestWithParam<UserMessageCase> {};

TEST_P(UserMessage, Shows)
{
    const auto c = GetParam();
    EXPECT_EQ(make(c.code, c.message, c.details).userMessage(), QString::fromUtf8(c.expected)) << c.code;
}

// A field error reads as label, full-width colon and localised text: displayName becomes 显示名, and
// its "shorter than" message becomes the sentence about the upper limit.
// LOCAL_HOST_PROVISION_FAILED shows the trimmed reason from the details instead, and goes back to
// the table's sentence when the reason is blank, not a string, or there are no details.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMessage,
    ::testing::Values(
        UserMessageCase{
            "VALIDATION_FAILED", "bad",
            R"({"fields":[{"path":"displayName","messages":["displayName must be shorter than or equal to 32 characters"]}]})",
            "显示名：内容超出长度上限，请适当精简"},
        UserMessageCase{"VALIDATION_FAILED", "bad", R"({"fields":[{"path":"name","messages":["名称不能为空"]}]})",
                        "名称：名称不能为空"},
        // Two messages of one field, joined in the order sent; a path without a label is shown as is.
        UserMessageCase{
            "VALIDATION_FAILED", "bad",
            R"({"fields":[{"path":"title","messages":["title must be longer than or equal to 1 characters","title must be a string"]}]})",
            "title：内容不能为空或过短；格式有误，请输入有效文本"},
        UserMessageCase{"VALIDATION_FAILED", "bad",
                        R"({"fields":[{"path":"foo","messages":["property foo should not exist"]}]})",
                        "foo：服务端暂不支持参数「foo」，请确认客户端与服务端版本一致"},
        // Only the first field is shown.
        UserMessageCase{
            "VALIDATION_FAILED", "bad",
            R"({"fields":[{"path":"email","messages":["email must be an email"]},{"path":"password","messages":["x"]}]})",
            "邮箱：email must be an email"},
        // Empty path, blank messages: nothing listed, the table's sentence.
        UserMessageCase{"VALIDATION_FAILED", "bad",
                        R"({"fields":[{"path":"  ","messages":["x"]},{"path":"name","messages":["  ",null]}]})",
                        "填写的内容有误，请检查后重试。"},
        UserMessageCase{"VALIDATION_FAILED", "bad", R"({"fields":"name is wrong"})", "填写的内容有误，请检查后重试。"},
        UserMessageCase{"VALIDATION_FAILED", "bad", nullptr, "填写的内容有误，请检查后重试。"},
        // A known code shows the table's sentence even with a service message.
        UserMessageCase{"TASK_FROZEN", "Task is frozen", nullptr, "任务已完成，不能再修改或确认。"},
        // Unknown codes: the trimmed service message, else the code.
        UserMessageCase{"BRAND_NEW_CODE", "  服务端的新提示  ", nullptr, "服务端的新提示"},
        UserMessageCase{"BRAND_NEW_CODE", " \n ", nullptr, "BRAND_NEW_CODE"},
        // Field errors only matter for VALIDATION_FAILED.
        UserMessageCase{"BLUEPRINT_INVALID", "x", R"({"fields":[{"path":"name","messages":["x"]}]})",
                        "蓝图内容不完整，请检查各项条目。"},
        UserMessageCase{"LOCAL_HOST_PROVISION_FAILED", "x", R"({"reason":"  找不到工作区目录 ~/work  "})",
                        "找不到工作区目录 ~/work"},
        UserMessageCase{"LOCAL_HOST_PROVISION_FAILED", "x", R"({"reason":"   "})",
                        "电脑端未能启动该本地 Bot，请检查工作区目录与本机引擎状态后重试。"},
        UserMessageCase{"LOCAL_HOST_PROVISION_FAILED", "x", R"({"reason":42})",
                        "电脑端未能启动该本地 Bot，请检查工作区目录与本机引擎状态后重试。"},
        UserMessageCase{"LOCAL_HOST_PROVISION_FAILED", "x", nullptr,
                        "电脑端未能启动该本地 Bot，请检查工作区目录与本机引擎状态后重试。"}));

// Paths are trimmed, so " email " and "email" are one field: the later entry replaces the text but
// keeps the first position. The bare 5, the numeric path and the messages that are not a list are
// dropped without spoiling their neighbours.
TEST(FieldErrors, KeepsFirstPlaceOfARepeatedPathAndSkipsJunk)
{
    const auto e = make("VALIDATION_FAILED", "bad", R"({"fields":[
        {"path":" email ","messages":["first"]},
        5,
        {"path":"name","messages":[7, "  second  ", true]},
        {"path":7,"messages":["no path"]},
        {"path":"email","messages":["replaced"]},
        {"path":"scopes","messages":"not a list"}
    ]})");
    // Inside a message list, numbers and booleans become text and strings are trimmed, which gives
    // 7；second；true. The path stays raw here and is not turned into its label. The list comparison
    // also checks the order.
    const QList<FieldError> expected{{QStringLiteral("email"), QStringLiteral("replaced")},
                                     {QStringLiteral("name"), QStringLiteral("7；second；true")}};
    EXPECT_EQ(e.fieldErrors(), expected);
    // Details without a fields entry give an empty list and no exception.
    EXPECT_TRUE(make("VALIDATION_FAILED", "bad", R"({"other":1})").fieldErrors().isEmpty());
}

// Rules are tried in a fixed order and ignore letter case. A text with both "longer than" and
// "shorter than" must reach the combined length rule before either single one, or the user would
// be told of only one limit. A text that no rule matches comes back unchanged.
TEST(ValidationMessages, LocaliseByTheFirstMatchingRule)
{
    struct Case {
        const char *path;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"foo", "foo should not exist", "服务端暂不支持参数「foo」，请确认客户端与服务端版本一致"},
        // The raw path, not its label.
        {"displayName", "SHOULD NOT EXIST", "服务端暂不支持参数「displayName」，请确认客户端与服务端版本一致"},
        {"hostId", "hostId must be a UUID", "所选对象标识无效，请刷新页面后重新选择"},
        {"name", "name must be longer than or equal to 1 and shorter than or equal to 40 characters",
         "输入长度不符合要求，请精简或补全内容"},
        {"name",
         "name must be longer than or equal to 1 characters, name must be shorter than or equal to 40 characters",
         "输入长度不符合要求，请精简或补全内容"},
        {"name", "name must be shorter than or equal to 40 characters", "内容超出长度上限，请适当精简"},
        {"name", "name must be longer than or equal to 1 characters", "内容不能为空或过短"},
        {"bridgeMode", "bridgeMode must be one of the following values: a, b",
         "所选取值不受当前服务端支持，请刷新或升级后重试"},
        {"scopes", "scopes must contain at least 1 elements", "请至少选择一项"},
        {"name", "name must be a string", "格式有误，请输入有效文本"},
        {"enabled", "enabled must be a boolean value", "开关状态格式异常"},
        {"x", "something else entirely", "something else entirely"},
        // Already Chinese: unchanged even when an English rule would match.
        {"name", "名称 must be a string", "名称 must be a string"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorMessages::localizeValidationMessage(QString::fromUtf8(c.path), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

} // namespace

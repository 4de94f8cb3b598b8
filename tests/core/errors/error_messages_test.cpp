/*
 * Checks the lookup from error codes to Chinese sentences for the user, and the one from field
 * paths to their labels. A known code gives its own sentence whatever message comes with it. An
 * unknown code falls back to the trimmed message, and to the code itself when that is blank or
 * absent.
 */
#include "core/errors/error_messages.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(ErrorMessagesTest, LooksUpExactCodesThenFallsBack)
{
    EXPECT_EQ(ErrorMessages::messageFor("AUTH_INVALID_CREDENTIALS"), QStringLiteral("邮箱或密码不正确。"));
    EXPECT_EQ(ErrorMessages::messageFor("NETWORK_TLS_FAILED"),
              QStringLiteral("安全连接建立失败，请检查手机时间是否准确、是否连着需要登录的 Wi‑Fi。"));
    // The second argument must have no effect, because the code is in the table.
    EXPECT_EQ(ErrorMessages::messageFor("OFFLINE_READ_ONLY", QStringLiteral("ignored")),
              QStringLiteral("当前离线，只能查看本机保存的内容，联网后才能修改。"));
    // Case-sensitive: a lower-case code is not in the table.
    EXPECT_EQ(ErrorMessages::messageFor("auth_required"), QStringLiteral("auth_required"));
    EXPECT_EQ(ErrorMessages::messageFor("NEW_CODE", QStringLiteral("\t新的提示 ")), QStringLiteral("新的提示"));
    EXPECT_EQ(ErrorMessages::messageFor("NEW_CODE", QStringLiteral("   ")), QStringLiteral("NEW_CODE"));
    EXPECT_EQ(ErrorMessages::messageFor("NEW_CODE"), QStringLiteral("NEW_CODE"));
}

// A code the client raises needs an entry in the table, or messageFor would fall back to the
// accompanying message or the bare code. A new client code belongs in this list as well.
TEST(ErrorMessagesTest, KnowsEveryCodeTheClientProducesItself)
{
    const char *codes[] = {// status codes
                           "VALIDATION_FAILED", "AUTH_REQUIRED", "AUTH_PERMISSION_DENIED", "NOT_FOUND",
                           "METHOD_NOT_ALLOWED", "PAYLOAD_TOO_LARGE", "UNSUPPORTED_MEDIA_TYPE", "RATE_LIMITED",
                           "NOT_IMPLEMENTED", "DEPENDENCY_UNAVAILABLE", "INTERNAL_ERROR",
                           // network codes
                           "NETWORK_UNREACHABLE", "NETWORK_TIMEOUT", "NETWORK_DNS_FAILED", "NETWORK_REFUSED",
                           "NETWORK_TLS_FAILED", "NETWORK_CLEARTEXT_BLOCKED", "NETWORK_LOOPBACK",
                           // client codes
                           "INVALID_RESPONSE", "OFFLINE_READ_ONLY", "CLIENT_PLUGIN_MISSING", "CLIENT_STORAGE_FAILED",
                           "CLIENT_PLATFORM_ERROR", "EXPORT_WRITE_FAILED"};
    // Asking messageFor would prove little here, since it answers an unknown code with the code
    // itself.
    for (const char *c : codes)
        EXPECT_TRUE(ErrorMessages::contains(QString::fromLatin1(c))) << c;
}

// Paths are matched whole and by letter case. One without a label comes back unchanged, as
// DisplayName and the nested items[0].title show.
TEST(ErrorMessagesTest, FieldLabels)
{
    EXPECT_EQ(ErrorMessages::fieldLabel("displayName"), QStringLiteral("显示名"));
    EXPECT_EQ(ErrorMessages::fieldLabel("apiKey"), QStringLiteral("API Key"));
    EXPECT_EQ(ErrorMessages::fieldLabel("localWorkspaceAlias"), QStringLiteral("工作区名称"));
    EXPECT_EQ(ErrorMessages::fieldLabel("DisplayName"), QStringLiteral("DisplayName"));
    EXPECT_EQ(ErrorMessages::fieldLabel("items[0].title"), QStringLiteral("items[0].title"));
}

} // namespace

/*
 * Checks how a configured API base is cleaned, refused or turned into request and realtime
 * addresses, and how the proxy preference is stored. The address tests work on plain values, while
 * the preference test shares a process-wide observable and a file, so it sets a known state first
 * and restores it at the end.
 */
#include "core/config/app_config.h"
#include "core/storage/ui_prefs.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(AppConfigTest, ParsesAndDerivesRealtimeUrl)
{
    struct Row {
        const char *configured, *apiBase, *realtime;
    };
    // One trailing slash at most is removed, so "/api/v1//" keeps one and its realtime address has
    // a double slash. https maps to wss and http to ws whatever the case of the scheme, while
    // apiBase keeps the spelling it was given.
    const Row rows[] = {
        {"https://api.example.cn/api/v1/", "https://api.example.cn/api/v1", "wss://api.example.cn/api/v1/realtime"},
        {"  http://10.0.2.2:8080/api/v1  ", "http://10.0.2.2:8080/api/v1", "ws://10.0.2.2:8080/api/v1/realtime"},
        {"https://h.example/api/v1//", "https://h.example/api/v1/", "wss://h.example/api/v1//realtime"},
        {"HTTPS://h.example/api/v1", "HTTPS://h.example/api/v1", "wss://h.example/api/v1/realtime"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.configured);
        const AppConfig c = AppConfig::parse(QString::fromUtf8(r.configured));
        EXPECT_EQ(c.apiBase(), QString::fromUtf8(r.apiBase));
        EXPECT_EQ(c.realtimeBase(), QString::fromUtf8(r.realtime));
    }
    EXPECT_EQ(AppConfig::parse("https://a.example/api/v1").toString(), "AppConfig(apiBase: https://a.example/api/v1)");
}

TEST(AppConfigTest, RejectsBadBasesWithTheirMessages)
{
    struct Row {
        QString configured, message;
    };
    const QList<Row> rows = {
        {"   ", "API_BASE 不能为空"},
        {"/api/v1", "API_BASE 不是合法的绝对地址：/api/v1"},
        {"https:///api/v1", "API_BASE 不是合法的绝对地址：https:///api/v1"},
        {"ftp://files.example/api/v1", "API_BASE 只支持 http/https：ftp://files.example/api/v1"},
        {"http://LocalHost:3000/api/v1", "正式发布包禁止指向本机调试地址：http://LocalHost:3000/api/v1"},
        {"http://127.0.0.1/api/v1", "正式发布包禁止指向本机调试地址：http://127.0.0.1/api/v1"},
        {"http://[::1]:80/api/v1", "正式发布包禁止指向本机调试地址：http://[::1]:80/api/v1"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.configured.toStdString());
        try {
            AppConfig::parse(r.configured);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigFormatException &e) {
            EXPECT_EQ(e.message(), r.message);
        }
    }
    // 127.0.0.2 is not one of the refused hosts (the fake service lives there).
    EXPECT_NO_THROW(AppConfig::parse("http://127.0.0.2:9000/api/v1"));
    EXPECT_TRUE(AppConfig::isLoopbackHost(" LOCALHOST "));
    EXPECT_FALSE(AppConfig::isLoopbackHost("10.0.2.2"));
}

TEST(AppConfigTest, ResolveAndRealtimeUri)
{
    const AppConfig c = AppConfig::parse("https://api.example.cn/api/v1");
    EXPECT_EQ(c.resolve("/orvanes/o1/invites").toString(), "https://api.example.cn/api/v1/orvanes/o1/invites");
    // An empty parameter list must not leave a bare question mark on the address.
    EXPECT_FALSE(c.resolve("/tasks", {}).hasQuery());
    EXPECT_EQ(c.resolve("/tasks", {{"view", "mine"}}).query(), "view=mine");
    // Names and values are percent-encoded; order is kept.
    EXPECT_EQ(c.resolve("/search", {{"q", "a&b=c 中"}, {"limit", "5"}}).toString(QUrl::FullyEncoded),
              "https://api.example.cn/api/v1/search?q=a%26b%3Dc%20%E4%B8%AD&limit=5");

    EXPECT_EQ(c.realtimeUri(std::nullopt, "t0k").toString(), "wss://api.example.cn/api/v1/realtime?token=t0k");
    // An optional that holds an empty string counts as no position, just like std::nullopt, so
    // "since" is left out.
    EXPECT_EQ(c.realtimeUri(QString(), "t0k").query(), "token=t0k");
    // The plus must become %2B, as many servers decode a bare plus in a query as a space.
    EXPECT_EQ(c.realtimeUri(QString("42"), "a+b").query(QUrl::FullyEncoded), "token=a%2Bb&since=42");
}

TEST(DesktopNetworkPrefsTest, ChangesAreStoredAndSameValueWritesNothing)
{
    TempHome home;
    // The observable is process-wide; start from a known value.
    DesktopNetworkPrefs::setBypassProxy(false);
    // Removed after the reset above, which may itself have written the file; otherwise the check
    // that no file exists could fail for the wrong reason.
    QFile::remove(home.appDir() + "/ui_prefs.json");

    int notified = 0;
    const int token = DesktopNetworkPrefs::bypassProxy().subscribe([&](bool) { ++notified; });
    DesktopNetworkPrefs::setBypassProxy(false);
    EXPECT_FALSE(QFileInfo::exists(home.appDir() + "/ui_prefs.json"));
    DesktopNetworkPrefs::setBypassProxy(true);
    EXPECT_TRUE(DesktopNetworkPrefs::bypassProxy().value());
    EXPECT_TRUE(UiPrefs::readBypassSystemProxy());
    // One real change gives one call: neither subscribing nor setting the same value notified.
    EXPECT_EQ(notified, 1);
    // The callback refers to the local counter and the observable outlives this test, so it must
    // be unsubscribed before the value changes again.
    DesktopNetworkPrefs::bypassProxy().unsubscribe(token);
    DesktopNetworkPrefs::setBypassProxy(false);
}

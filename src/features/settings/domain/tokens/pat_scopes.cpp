/*
 * Holds the fixed table of scopes a personal access token can be granted, derives the preselected
 * ones from it, and builds the JSON text that hands a token to the local tool. The table and the
 * list of lifetimes are built once, on first call, and returned by reference. The configuration is
 * assembled from the innermost object outwards, then laid out by a recursive writer.
 */
#include "features/settings/domain/tokens/pat_scopes.h"

#include <boost/json.hpp>

#include <string>

namespace orvane::settings {

const QList<PatScopeDescriptor> &patScopeTable()
{
    // The two trailing flags of a row are onByDefault, then sensitive; both are bool, so swapping
    // them would still compile.
    static const QList<PatScopeDescriptor> table{
        {QStringLiteral("orvanes:read"), QStringLiteral("读取岚驿与成员"),
         QStringLiteral("查看已加入的岚驿列表、详情与成员名单"), true, false},
        {QStringLiteral("tasks:read"), QStringLiteral("读取任务与时间轴"),
         QStringLiteral("读取任务快照、条目、修订历史与审计日志"), true, false},
        {QStringLiteral("tasks:write"), QStringLiteral("创建与编辑任务"),
         QStringLiteral("发布任务、增删改条目、调整指派与依赖"), false, false},
        {QStringLiteral("tasks:confirm"), QStringLiteral("确认与撤销任务条目"),
         QStringLiteral("代表你确认任务条目（含最终确认，请谨慎开启）"), false, true},
        {QStringLiteral("blueprints:read"), QStringLiteral("读取蓝图与收藏"), QStringLiteral("查看岚驿蓝图与收藏模板"),
         false, false},
        {QStringLiteral("blueprints:write"), QStringLiteral("创建与修改蓝图"),
         QStringLiteral("新建蓝图、更新自己创建的蓝图及管理收藏"), false, false},
        {QStringLiteral("reminders:read"), QStringLiteral("读取个人提醒"), QStringLiteral("查看个人提醒列表与日程概览"),
         true, false},
        {QStringLiteral("reminders:write"), QStringLiteral("创建与管理个人提醒"),
         QStringLiteral("新建、修改、延后或完成个人提醒"), false, false},
        {QStringLiteral("attachments:read"), QStringLiteral("读取附件"),
         QStringLiteral("获取任务附件元信息与短时下载链接"), false, false},
        {QStringLiteral("attachments:write"), QStringLiteral("上传附件"),
         QStringLiteral("上传文档、截图或测试报告到岚驿"), false, false},
        {QStringLiteral("chat:read"), QStringLiteral("读取会话消息"),
         QStringLiteral("读取岚驿大厅或私聊历史消息（隐私敏感）"), false, true},
        {QStringLiteral("chat:send"), QStringLiteral("发送与编辑消息"),
         QStringLiteral("代表你在大厅或私聊发送、编辑或撤回消息"), false, true},
    };
    return table;
}

// Filters the table on each call, so a row's flag alone decides: here orvanes:read, tasks:read and
// reminders:read.
QStringList defaultPatScopes()
{
    QStringList out;
    for (const PatScopeDescriptor &d : patScopeTable())
        if (d.onByDefault)
            out.append(d.wire);
    return out;
}

const QList<int> &patExpiryChoices()
{
    // Includes 90, the value of kPatDefaultExpiryDays; without it that default would not be among
    // the choices.
    static const QList<int> days{7, 30, 90, 365};
    return days;
}

namespace {

// JSON with an indent of two spaces per level, members in their order, an
// empty object or array on one line: the layout of JSON.stringify(v, null, 2).
void pretty(const boost::json::value &v, int depth, std::string &out)
{
    const auto indent = [&](int level) { out.append(size_t(2 * level), ' '); };
    if (v.is_object()) {
        const boost::json::object &o = v.get_object();
        // The general path below would put a line break between the braces of an empty object.
        if (o.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        // The comma goes before every member but the first, so none trails the last.
        bool first = true;
        for (const auto &member : o) {
            if (!first)
                out += ",\n";
            first = false;
            indent(depth + 1);
            // Serializing the key as a string value adds its quotes and escapes the characters
            // that need it.
            out += boost::json::serialize(boost::json::value(member.key()));
            out += ": ";
            pretty(member.value(), depth + 1, out);
        }
        out += '\n';
        indent(depth);
        out += '}';
        return;
    }
    if (v.is_array()) {
        const boost::json::array &a = v.get_array();
        if (a.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < a.size(); ++i) {
            if (i > 0)
                out += ",\n";
            indent(depth + 1);
            pretty(a[i], depth + 1, out);
        }
        out += '\n';
        indent(depth);
        out += ']';
        return;
    }
    // Strings, numbers, booleans and null have no inner layout, so the library's compact form
    // serves.
    out += boost::json::serialize(v);
}

} // namespace

QString patClientConfiguration(const QString &apiBase, const QString &token)
{
    // Boost.JSON objects keep insertion order, so the order of these assignments is the order in
    // the text.
    boost::json::object env;
    env["ORVANE_BASE_URL"] = apiBase.toStdString();
    env["ORVANE_PAT"] = token.toStdString();
    boost::json::object server;
    server["command"] = "npx";
    server["args"] = boost::json::array{"-y", "orvane-mcp"};
    server["env"] = std::move(env);
    boost::json::object servers;
    servers["orvane"] = std::move(server);
    boost::json::object root;
    root["mcpServers"] = std::move(servers);
    std::string out;
    // From depth 0, mcpServers is indented by 2 spaces, orvane by 4, command by 6 and ORVANE_PAT
    // by 8.
    pretty(root, 0, out);
    return QString::fromStdString(out);
}

} // namespace orvane::settings

/*
 * Turns error codes, field paths and English validation messages into Chinese text for the user.
 * Two constant tables hold the wording, and each is copied into a hash when first needed and only
 * read from then on. messageFor() and fieldLabel() are exact lookups that fall back to what the
 * caller passed in, while localizeValidationMessage() searches for English phrases in a fixed
 * order. ApiException combines the results into a label, a colon and the localised messages.
 */
#include "core/errors/error_messages.h"

#include <QHash>

namespace orvane {

namespace {

// Holds bare pointers to literals, so both tables can be constexpr; the QStrings are made later,
// in toHash(). The bytes are decoded as UTF-8, so the literals have to be encoded that way.
struct Row {
    // Compared exactly, case included: an error code in kMessages, a field path in kFieldLabels.
    const char *key;
    const char *text;
};

// In the order of the product's message table.
constexpr Row kMessages[] = {
    {"AUTH_INVALID_CREDENTIALS", "邮箱或密码不正确。"},
    {"AUTH_INVALID_TOKEN", "登录状态无效或已过期，请重新登录。"},
    {"AUTH_REFRESH_INVALID", "会话已失效，请重新登录。"},
    {"AUTH_REFRESH_REUSED", "为保护账号安全，已退出所有设备，请重新登录。"},
    {"AUTH_REQUIRED", "请先登录。"},
    {"AUTH_FORBIDDEN", "没有访问权限。"},
    {"AUTH_PERMISSION_DENIED", "没有执行该操作的权限。"},
    {"AUTH_SCOPE_DENIED", "该访问令牌没有执行此操作的权限范围。"},
    {"PAT_NOT_FOUND", "访问令牌不存在。"},
    {"PAT_LIMIT_EXCEEDED", "有效访问令牌数量已达上限。"},
    {"BOT_NOT_FOUND", "该岚驿 Bot 不存在或已被移除。"},
    {"BOT_LIMIT_EXCEEDED", "本岚驿的 Bot 数量已达上限（10 个）。"},
    {"BOT_DISABLED", "该 Bot 已被管理员停用。"},
    {"BOT_BYOK_NOT_CONFIGURED", "服务端尚未启用托管 BYOK 加密配置，请联系管理员。"},
    {"BOT_BYOK_URL_FORBIDDEN", "模型接口地址必须是公网 HTTPS，禁止指向本地或内网地址。"},
    {"BOT_LOCAL_BRIDGE_BYOK_FORBIDDEN", "本地遥控 Bot 运行在你的本机环境中，不支持配置平台托管模型。"},
    {"ORVANE_LOCAL_BOT_SOLO_ONLY", "当前岚驿有其他成员或待审批加入申请，无法添加本地遥控 Bot（仅限单人岚驿）。"},
    {"ORVANE_LOCKED_BY_LOCAL_BOT",
     "本岚驿已接入本地遥控 Bot，为保障本机安全已锁定邀请与加入；移除本地 Bot 后自动恢复。"},
    {"BOT_INTERACTION_NOT_FOUND", "该确认请求不存在或已无权查看。"},
    {"BOT_INTERACTION_EXPIRED", "该确认请求已超时关闭，Bot 已按默认拒绝处理。"},
    {"BOT_INTERACTION_ALREADY_FINALIZED", "该确认请求已处理完成，无需重复操作。"},
    {"BOT_INTERACTION_LIMIT_EXCEEDED", "待确认请求数量已达上限，请先处理当前请求。"},
    {"SANDBOX_UNAVAILABLE", "公共隔离环境服务暂时不可用，请稍后再试。"},
    {"SANDBOX_QUEUE_FULL", "公共隔离环境排队已满，请稍后再试。"},
    {"SANDBOX_LEASE_NOT_FOUND", "隔离环境租约不存在或已回收。"},
    {"SANDBOX_TICKET_NOT_FOUND", "排队票据不存在或已过期。"},
    {"SANDBOX_EXEC_TIMEOUT", "隔离环境命令执行超时。"},
    {"SANDBOX_FILE_INVALID", "隔离环境文件路径或大小不合法。"},
    {"AUTH_EMAIL_TAKEN", "该邮箱已被注册。"},
    {"EMAIL_NOT_VERIFIED", "邮箱尚未验证，请先完成邮箱验证。"},
    {"EMAIL_VERIFICATION_CODE_NOT_FOUND", "验证码不存在或已失效，请重新发送验证码。"},
    {"EMAIL_VERIFICATION_EXPIRED", "验证码已过期，请重新发送验证码。"},
    {"EMAIL_VERIFICATION_INVALID", "验证码不正确，请检查后重试。"},
    {"EMAIL_VERIFICATION_TOO_MANY_ATTEMPTS", "验证码尝试次数过多，请重新发送验证码。"},
    {"RESET_CODE_NOT_FOUND", "重置码不存在或已失效，请重新发送。"},
    {"RESET_CODE_EXPIRED", "重置码已过期，请重新发送。"},
    {"RESET_CODE_INVALID", "重置码不正确，请检查后重试。"},
    {"RESET_CODE_TOO_MANY_ATTEMPTS", "重置码尝试次数过多，请重新发送。"},
    {"ORVANE_JOIN_REQUEST_PENDING", "加入申请正在等待管理员批准。"},
    {"ORVANE_JOIN_REQUEST_COOLDOWN", "加入申请冷却中，请稍后再试。"},
    {"ORVANE_JOIN_APPROVAL_FORBIDDEN", "没有审批加入申请的权限。"},
    {"ORVANE_JOIN_REQUEST_NOT_FOUND", "加入申请不存在或已被处理。"},
    {"NOT_FOUND", "内容不存在或已被删除。"},
    {"TASK_NOT_FOUND", "任务不存在或无权访问。"},
    {"ITEM_NOT_FOUND", "任务条目不存在。"},
    {"ORVANE_NOT_FOUND", "岚驿不存在或无权访问。"},
    {"BLUEPRINT_NOT_FOUND", "蓝图不存在或无权访问。"},
    {"CONFIRMATION_NOT_FOUND", "确认记录不存在。"},
    {"NOTIFICATION_NOT_FOUND", "通知不存在。"},
    {"MEMBER_NOT_FOUND", "岚驿成员不存在。"},
    {"ASSIGNEE_NOT_FOUND", "该任务没有此指派成员。"},
    {"ASSIGNEE_CHANGE_FORBIDDEN", "只有发布者、岚驿所有者或管理员可以修改指派。"},
    {"ORVANE_INVITE_INVALID", "邀请码无效。"},
    {"ORVANE_INVITE_NOT_FOUND", "邀请码记录不存在。"},
    {"AUDIT_EXPORT_FORBIDDEN", "没有导出审计日志的权限。"},
    {"EXPORT_WRITE_FAILED", "审计记录保存失败，请检查存储空间后重试。"},
    {"BLUEPRINT_EDIT_FORBIDDEN", "没有编辑该蓝图的权限。"},
    {"BLUEPRINT_FAVORITE_FORBIDDEN", "不能收藏该蓝图。"},
    {"CANNOT_REVOKE_OTHERS", "只能撤销自己的确认。"},
    {"MEMBER_REMOVE_FORBIDDEN", "不能移除该成员。"},
    {"ROLE_CHANGE_FORBIDDEN", "不能修改该成员的角色。"},
    {"TASK_EDIT_FORBIDDEN", "没有编辑该任务的权限。"},
    {"BLUEPRINT_VERSION_CONFLICT", "蓝图已被更新，请刷新后重试。"},
    {"CONFIRMATION_ALREADY_EXISTS", "你已经确认过该条目。"},
    {"CONFIRMATION_NOT_ACTIVE", "该确认已失效或已撤销。"},
    {"FINAL_CONFIRMATION_NOT_READY", "还有执行条目未完成，暂时不能进行最终确认。"},
    {"IDEMPOTENCY_IN_PROGRESS", "这项操作正在处理中，请稍候。"},
    {"IDEMPOTENCY_KEY_REUSED", "操作没有完成，请重试。"},
    {"ITEM_CANNOT_DELETE_FINAL", "最终确认不能删除。"},
    {"ITEM_CANNOT_DELETE_LAST_ACTION", "至少需要保留一个执行条目。"},
    {"ITEM_KIND_IMMUTABLE", "条目类型不可修改。"},
    {"ITEM_LIMIT_EXCEEDED", "条目数量已达上限。"},
    {"ITEM_UNCHANGED", "内容没有改动。"},
    {"ITEM_VERSION_CONFLICT", "条目内容已被更新，请获取最新内容后重新确认。"},
    {"MEMBER_ALREADY_JOINED", "你已经是该岚驿成员。"},
    {"OWNER_CANNOT_LEAVE", "创建者不能退出岚驿。"},
    {"PRECONDITIONS_INCOMPLETE", "还有前置条件未确认，暂时不能确认任务本体。"},
    {"DEPENDENCIES_INCOMPLETE", "这一条要等前序条目确认后才能确认。"},
    {"ITEM_DEPENDENCY_INVALID", "依赖设置不成立：只能依赖同组条目，且不能互相等待。"},
    {"ATTACHMENT_NOT_FOUND", "附件不存在或已无权查看。"},
    {"ATTACHMENT_INVALID", "有附件还没上传完成或已失效，请重新添加。"},
    {"ATTACHMENT_QUOTA_EXCEEDED", "账号云端存储空间已用完，请前往「我的 → 云端存储」清理文件。"},
    {"MONTHLY_UPLOAD_QUOTA_EXCEEDED", "本月累计上传流量已达上限，下月自动重置。"},
    {"ATTACHMENT_LOCKED_BY_ACTIVE_TASK", "该附件正被进行中的任务使用，暂不可清理；请先移除附件或待任务完成后再试。"},
    {"ATTACHMENT_UPLOAD_INCOMPLETE", "附件没有上传完整，请重试。"},
    {"ATTACHMENT_CHECKSUM_MISMATCH", "附件在传输中损坏，请重新上传。"},
    {"ATTACHMENT_LINK_INVALID", "附件链接已过期，请重新打开。"},
    {"SCHEDULE_NOT_FOUND", "周期任务不存在或已删除。"},
    {"SCHEDULE_INVALID", "周期设置不完整，请检查日期和时刻。"},
    {"SCHEDULE_VERSION_CONFLICT", "这个周期任务刚被其他人修改过，请刷新后再改。"},
    {"SCHEDULE_LIMIT_EXCEEDED", "本岚驿的周期任务已达上限（50 个）。"},
    {"UNSUPPORTED", "当前设备不支持这项操作。"},
    {"TASK_FROZEN", "任务已完成，不能再修改或确认。"},
    {"TASK_INVALID_STATE", "当前任务状态不允许该操作。"},
    {"TASK_VERSION_CONFLICT", "任务已被其他操作更新，请刷新后重试。"},
    {"ORVANE_LIMIT_EXCEEDED", "你拥有的岚驿数量已达上限。"},
    {"ORVANE_MEMBER_LIMIT", "岚驿成员数量已达上限。"},
    {"HOSTED_BOT_LIMIT_EXCEEDED", "当前账号已达活跃云端 Bot 数量上限。"},
    {"HOSTED_BOT_OWNER_ONLY", "仅岚驿店主本人可开启或修改云端 Bot 与云沙箱计费权限。"},
    {"SANDBOX_QUOTA_EXCEEDED", "云沙箱可用时长或算力点余额不足，请前往「我的 → 算力与用量」查看。"},
    {"SANDBOX_DAILY_LIMIT_EXCEEDED", "今日云沙箱使用时长已达 60 分钟上限，请明日再试。"},
    {"ORVANE_INVITE_EXPIRED", "邀请码已过期。"},
    {"CHARACTER_CARD_NOT_FOUND", "角色卡不存在或无权访问。"},
    {"CHARACTER_CARD_LIMIT_EXCEEDED", "个人角色卡数量已达上限。"},
    {"CHARACTER_CARD_COVER_NOT_FOUND", "角色卡封面图不存在或已失效。"},
    {"LOCAL_HOST_NOT_FOUND", "本地电脑主机不存在或无权访问。"},
    {"LOCAL_HOST_LIMIT_EXCEEDED", "账号绑定的电脑主机数量已达上限。"},
    {"LOCAL_HOST_OFFLINE", "所选电脑当前离线，请先在电脑端打开岚驿并开启本机遥控。"},
    {"LOCAL_HOST_HAS_BOUND_BOTS", "该电脑仍绑定未移除的本地 Bot，请先在岚驿中移除这些 Bot 后再解绑电脑。"},
    {"LOCAL_ENGINE_UNAVAILABLE", "所选电脑未检测到该引擎或引擎未就绪，请先在本机安装并登录对应 CLI。"},
    {"LOCAL_HOST_PROVISION_FAILED", "电脑端未能启动该本地 Bot，请检查工作区目录与本机引擎状态后重试。"},
    {"VALIDATION_FAILED", "填写的内容有误，请检查后重试。"},
    {"ASSIGNEE_NOT_MEMBER", "指派对象必须是该岚驿的成员。"},
    {"BLUEPRINT_INVALID", "蓝图内容不完整，请检查各项条目。"},
    {"IDEMPOTENCY_KEY_REQUIRED", "操作没有完成，请重试。"},
    {"ITEM_ORDER_INVALID", "条目顺序有误，请刷新后重试。"},
    {"TASK_STRUCTURE_INVALID", "任务内容不完整，请检查各项条目。"},
    {"UNSUPPORTED_CONFIRMATION_POLICY", "暂不支持这种确认方式。"},
    {"RATE_LIMITED", "操作过于频繁，请稍后再试。"},
    {"PAYLOAD_TOO_LARGE", "内容太长，请精简后重试。"},
    {"UNSUPPORTED_MEDIA_TYPE", "操作没有完成，请更新应用后重试。"},
    {"METHOD_NOT_ALLOWED", "操作没有完成，请更新应用后重试。"},
    {"INTERNAL_ERROR", "服务器出了点问题，请稍后重试。"},
    {"NOT_IMPLEMENTED", "这项功能暂未开放。"},
    {"DEPENDENCY_UNAVAILABLE", "服务暂时不可用，请稍后重试。"},
    {"REALTIME_AUTH_FAILED", "实时同步暂时中断，正在恢复。"},
    {"NETWORK_UNREACHABLE", "无法连接服务器，请检查网络后重试。"},
    {"NETWORK_TIMEOUT", "请求超时，请检查网络后重试。"},
    {"INVALID_RESPONSE", "服务器返回的数据有误，请稍后重试。"},
    {"SESSION_EXPIRED", "会话已失效，请重新登录。"},
    {"NETWORK_DNS_FAILED", "找不到服务器（域名解析失败），请检查网络后重试。"},
    {"NETWORK_REFUSED", "服务器拒绝了连接，可能正在维护，请稍后重试。"},
    {"NETWORK_TLS_FAILED", "安全连接建立失败，请检查手机时间是否准确、是否连着需要登录的 Wi‑Fi。"},
    {"NETWORK_CLEARTEXT_BLOCKED", "系统禁止了不加密的连接：这个安装包的服务器地址不是 HTTPS，请安装正式版本。"},
    {"NETWORK_LOOPBACK", "这个安装包连的是开发用的本机地址，手机上连不上，请安装正式版本。"},
    {"CLIENT_PLUGIN_MISSING", "应用组件没有正确加载，请完全退出后重新打开。"},
    {"CLIENT_PLATFORM_ERROR", "系统组件出了点问题，请重试；若一直出现，请把错误码发给我们。"},
    {"CLIENT_STORAGE_FAILED", "本机存储读写失败，请检查剩余空间后重试。"},
    {"OFFLINE_READ_ONLY", "当前离线，只能查看本机保存的内容，联网后才能修改。"},
};

// Paths are matched whole. A nested path such as "items.0.name" does not find "name" and is shown
// as it stands, so it would need a row of its own.
constexpr Row kFieldLabels[] = {
    {"name", "名称"},
    {"description", "简介"},
    {"personaPrompt", "角色人设"},
    {"hostId", "电脑主机"},
    {"localEngine", "本地引擎"},
    {"localWorkspacePath", "工作区路径"},
    {"localWorkspaceAlias", "工作区名称"},
    {"scopes", "能力权限"},
    {"bridgeMode", "接入方式"},
    {"email", "邮箱"},
    {"password", "密码"},
    {"displayName", "显示名"},
    {"baseUrl", "接口地址"},
    {"model", "模型"},
    {"apiKey", "API Key"},
};

// N comes from the array itself, so a new row needs no count to be updated, and reserving that
// many entries avoids rehashing while the table fills. If a key occurs twice, insert() keeps the
// later row.
template <size_t N> QHash<QString, QString> toHash(const Row (&rows)[N])
{
    QHash<QString, QString> h;
    h.reserve(qsizetype(N));
    for (const Row &r : rows)
        h.insert(QString::fromUtf8(r.key), QString::fromUtf8(r.text));
    return h;
}

const QHash<QString, QString> &messages()
{
    // A local static is initialised once even if several threads make the first call together.
    // Callers get a const reference, so later lookups share the hash without changing it.
    static const QHash<QString, QString> h = toHash(kMessages);
    return h;
}

// Kept apart from messages(), so a field path cannot pick up an error sentence by being spelled
// like a code.
const QHash<QString, QString> &labels()
{
    static const QHash<QString, QString> h = toHash(kFieldLabels);
    return h;
}

bool containsChinese(const QString &text)
{
    // One character from U+4E00 to U+9FFF is enough, as 格 (U+683C) in "email 格式". The loop sees
    // UTF-16 units, so ideographs outside the basic plane arrive as surrogates (D800 to DFFF) and
    // do not count, nor does punctuation such as U+3002.
    for (QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

// Tries the table, then the trimmed fallback, then the code itself, so the result is empty only
// when the code is. A listed code hides the fallback altogether: TASK_FROZEN gives the table's
// sentence whatever the service wrote. For an unlisted code X_NEW, the fallback " busy " gives
// "busy" and a blank one gives "X_NEW".
QString ErrorMessages::messageFor(const QString &code, const std::optional<QString> &fallback)
{
    const auto &m = messages();
    if (auto it = m.constFind(code); it != m.constEnd())
        return it.value();
    // ApiException passes a plain QString, which makes the optional engaged even for an empty
    // message; the blank test below is what catches that case.
    if (fallback) {
        const QString trimmed = fallback->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return code;
}

bool ErrorMessages::contains(const QString &code)
{
    // False means messageFor() would have to use the fallback or the code.
    return messages().contains(code);
}

QString ErrorMessages::fieldLabel(const QString &path)
{
    // The second argument is the default: "email" gives 邮箱, while an unlisted "foo" comes back as
    // "foo".
    return labels().value(path, path);
}

// The first matching phrase decides, so the order of the tests is part of the result. Numbers and
// other specifics in the English text are lost when a phrase matches.
QString ErrorMessages::localizeValidationMessage(const QString &path, const QString &text)
{
    // Text that already contains Chinese is taken as ready to show, even if it also holds one of
    // the English phrases.
    if (containsChinese(text))
        return text;
    // Only this copy is lowered, so "must be a UUID" matches below while unmatched text is
    // returned with its capitals intact.
    const QString lower = text.toLower();
    const bool longer = lower.contains(u"must be longer than or equal to");
    // Searched without "must be", because a range message says that only once: "name must be
    // longer than or equal to 2 and shorter than or equal to 20 characters" sets both flags.
    const bool shorter = lower.contains(u"shorter than or equal to");
    // Names the raw path, not its label. With the label that userMessage() puts in front, an
    // unlisted "foo" appears twice in the sentence.
    if (lower.contains(u"should not exist"))
        return QStringLiteral("服务端暂不支持参数「") + path + QStringLiteral("」，请确认客户端与服务端版本一致");
    if (lower.contains(u"must be a uuid"))
        return QStringLiteral("所选对象标识无效，请刷新页面后重新选择");
    // Has to come before the single-bound tests: a range message also sets longer and would
    // otherwise be reported as merely empty or too short.
    if (longer && shorter)
        return QStringLiteral("输入长度不符合要求，请精简或补全内容");
    if (lower.contains(u"must be shorter than or equal to"))
        return QStringLiteral("内容超出长度上限，请适当精简");
    if (longer)
        return QStringLiteral("内容不能为空或过短");
    if (lower.contains(u"must be one of the following values"))
        return QStringLiteral("所选取值不受当前服务端支持，请刷新或升级后重试");
    // The count is not carried over: "scopes must contain at least 1 elements" and the same text
    // with 3 give the same sentence.
    if (lower.contains(u"must contain at least"))
        return QStringLiteral("请至少选择一项");
    // Also matches the per-element form, such as "each value in scopes must be a string".
    if (lower.contains(u"must be a string"))
        return QStringLiteral("格式有误，请输入有效文本");
    if (lower.contains(u"must be a boolean"))
        return QStringLiteral("开关状态格式异常");
    // Unrecognised English reaches the user unchanged, so a new kind of service message needs a
    // test above to be translated.
    return text;
}

} // namespace orvane

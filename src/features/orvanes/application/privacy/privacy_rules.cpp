/*
 * Texts, choices and form checks for the privacy settings, kept as stateless functions. The
 * presence functions share one pattern: everyone and nobody are matched explicitly, and friends is
 * the fallback after the switch. The form checks return the first error text, or nullopt when the
 * input may be sent.
 */
#include "features/orvanes/application/privacy/privacy_rules.h"

#include "core/auth/password_policy.h"

namespace orvane::orvanes {

QString presenceLabel(PresenceVisibility visibility)
{
    switch (visibility) {
    case PresenceVisibility::everyone:
        return QStringLiteral("所有人");
    case PresenceVisibility::nobody:
        return QStringLiteral("没有人");
    case PresenceVisibility::friends:
        break;
    }
    return QStringLiteral("好友");
}

QString presenceDescription(PresenceVisibility visibility)
{
    switch (visibility) {
    case PresenceVisibility::everyone:
        return QStringLiteral("所有登录用户都能看到你「在线 / 最近上线」");
    case PresenceVisibility::nobody:
        return QStringLiteral("任何人在成员列表或资料卡都看不到你的在线状态");
    case PresenceVisibility::friends:
        break;
    }
    return QStringLiteral("只有好友能看到你的在线状态（默认）");
}

const std::vector<PresenceVisibility> &presenceChoices()
{
    // Built once on first use, so the returned reference stays valid for callers that iterate over
    // it.
    static const std::vector<PresenceVisibility> choices{PresenceVisibility::everyone, PresenceVisibility::friends,
                                                         PresenceVisibility::nobody};
    return choices;
}

QString presenceName(PresenceVisibility visibility)
{
    switch (visibility) {
    case PresenceVisibility::everyone:
        return QStringLiteral("everyone");
    case PresenceVisibility::nobody:
        return QStringLiteral("nobody");
    case PresenceVisibility::friends:
        break;
    }
    return QStringLiteral("friends");
}

std::optional<PresenceVisibility> presenceFromName(const QString &name)
{
    // Inverts presenceName by trying each choice, so the two cannot drift apart. The match is
    // exact and case-sensitive: "friends" is found, "Friends" gives nullopt.
    for (PresenceVisibility v : presenceChoices())
        if (presenceName(v) == name)
            return v;
    return std::nullopt;
}

const std::vector<int> &retentionChoices()
{
    static const std::vector<int> choices{30, 90, 180};
    return choices;
}

QString discoverableSubtitle(bool discoverable)
{
    return discoverable ? QStringLiteral("可通过用户 ID 搜到你") : QStringLiteral("仅同岚驿成员和好友可见");
}

std::optional<QString> deletePasswordError(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("请输入当前密码以确认注销。");
    return std::nullopt;
}

std::optional<QString> changePasswordError(const QString &current, const QString &next, const QString &repeat)
{
    if (current.isEmpty())
        return QStringLiteral("请输入当前密码。");
    // The policy runs on the new password only; its text is returned as it comes, with "新密码"
    // passed as the field's name.
    if (auto policy = passwordPolicyError(next, QStringLiteral("新密码")))
        return policy;
    if (next != repeat)
        return QStringLiteral("两次输入的新密码不一致。");
    // Reached only once the new password passed the policy and was repeated correctly, so a
    // mistyped repetition is reported before a reused password.
    if (next == current)
        return QStringLiteral("新密码不能与当前密码相同。");
    return std::nullopt;
}

QString credentialFailureText(const QString &code, const QString &userMessage)
{
    // Only this code gets a text of its own, since both forms ask for the current password; other
    // failures pass the given message through.
    if (code == QLatin1String("AUTH_INVALID_CREDENTIALS"))
        return QStringLiteral("当前密码不正确。");
    return userMessage;
}

} // namespace orvane::orvanes

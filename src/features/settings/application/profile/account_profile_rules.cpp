/*
 * Holds the decisions of the nickname and avatar forms as plain functions without state, so that
 * the controller only has to act on their answers.
 */
#include "features/settings/application/profile/account_profile_rules.h"

namespace orvane::settings {

std::optional<QString> nicknameRefusal(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return QStringLiteral("昵称不能为空。");
    // size() counts UTF-16 units: 80 plain letters pass, while 41 emoji of two units each make 82
    // and are refused.
    if (trimmed.size() > nicknameMaxLength)
        return QStringLiteral("昵称不能超过 80 字。");
    return std::nullopt;
}

const QStringList &avatarPresetSpecs()
{
    static const QStringList specs{
        QStringLiteral("gradient:iris"),   QStringLiteral("gradient:aqua"),   QStringLiteral("gradient:coral"),
        QStringLiteral("gradient:plum"),   QStringLiteral("gradient:lime"),   QStringLiteral("geometric:hex"),
        QStringLiteral("geometric:orbit"), QStringLiteral("geometric:prism"),
    };
    return specs;
}

QString initialAvatarSelection(const std::optional<QString> &current)
{
    return current ? *current : QStringLiteral("gradient:iris");
}

AvatarSave avatarSaveFor(const QString &selected, const QString &pickedPath, const std::optional<QString> &current)
{
    if (!pickedPath.isEmpty())
        return AvatarSave::Image;
    // With nothing stored the dialog shows "gradient:iris", yet saving it still yields Preset,
    // because an absent preset equals no selection.
    if (current && *current == selected)
        return AvatarSave::Nothing;
    return AvatarSave::Preset;
}

} // namespace orvane::settings

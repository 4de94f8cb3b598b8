#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::settings {

// The longest nickname, in UTF-16 code units.
inline constexpr int nicknameMaxLength = 80;

// The nickname form's check of the trimmed text: "昵称不能为空。" or
// "昵称不能超过 80 字。", or none when it may be saved.
std::optional<QString> nicknameRefusal(const QString &trimmed);

// The avatar presets the avatar dialog offers, in display order.
const QStringList &avatarPresetSpecs();

// The preset the avatar dialog starts on: the current one, or "gradient:iris".
QString initialAvatarSelection(const std::optional<QString> &current);

// What saving the avatar dialog sends.
enum class AvatarSave { Nothing, Preset, Image };
// A picked image wins; else the selected preset, unless it is the current one.
AvatarSave avatarSaveFor(const QString &selected, const QString &pickedPath, const std::optional<QString> &current);

} // namespace orvane::settings

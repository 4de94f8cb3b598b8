#pragma once

#include <QString>

namespace orvane::charactercards {

// A refusal of the file import ("文件超过 5 MB 上限", "未检测到有效的 PNG
// 角色卡数据。") as an error toast, so that a refused file is seen.
void reportCharacterCardImportRefusal(const QString &message);

} // namespace orvane::charactercards

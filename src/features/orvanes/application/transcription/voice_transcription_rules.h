#pragma once

#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QString>
#include <optional>

namespace orvane::orvanes {

// What the sheet holds when the person presses 保存配置.
struct AsrForm {
    bool online = true;
    bool enabled = true;
    OrvaneAsrProvider provider = OrvaneAsrProvider::deepseek;
    QString baseUrl;
    QString model;
    // Typed by the person; sent once and never kept.
    QString apiKey;
};

// Why the form may not be saved, in the order the checks run; none when it may.
std::optional<QString> asrSaveRefusal(const AsrForm &form, const std::optional<OrvaneAsrConfig> &config);

// The request of a form that passed asrSaveRefusal: trimmed texts, the model
// only for a provider that takes one, the key only when one was typed.
OrvaneRepository::AsrConfigChange asrChangeOf(const AsrForm &form);

// The base URL and model after switching from one provider to another: a
// text left empty or at the old provider's default follows the new default;
// anything typed stays.
struct AsrTexts {
    QString baseUrl;
    QString model;
};
AsrTexts asrTextsAfterSwitch(OrvaneAsrProvider from, OrvaneAsrProvider to, const AsrTexts &texts);

// The sheet's starting values for a configuration (none: a first one).
struct AsrSheetStart {
    OrvaneAsrProvider provider = OrvaneAsrProvider::deepseek;
    QString baseUrl;
    QString model;
    bool enabled = true;
};
AsrSheetStart asrSheetStart(const std::optional<OrvaneAsrConfig> &config);

// The key field's hint: the stored key's mask and "留空保持不变", or an
// example of a key's form.
QString asrKeyHint(const std::optional<OrvaneAsrConfig> &config);

// The management page's row: its trailing value and subtitle.
QString asrRowValue(const std::optional<OrvaneAsrConfig> &config, bool loading, bool loadFailed);
QString asrRowSubtitle(bool loadFailed);

} // namespace orvane::orvanes

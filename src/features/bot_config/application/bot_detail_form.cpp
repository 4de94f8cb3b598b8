/*
 * Turns the detail page's form into the flat value QML reads, and applies one field edit at a time
 * back to the form. An edit is tried as a text field, then as a flag, then as a reasoning effort,
 * and last as a number; the first group that knows the field settles it. The bot's mode picks
 * between the hosted and on-device members wherever both sit behind one field. Lookups that return
 * nothing are how a group says the field is not its own, so a new field has to be added to the
 * group of its type.
 */
#include "features/bot_config/application/bot_detail_form.h"

#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"

#include <algorithm>

namespace orvane::botconfig {

using Field = OrvaneBotDetailController::Field;

namespace {

// Compares the text with the wire form of each listed effort, so an effort missing from the list
// can't be chosen by an edit. No match gives nullopt, which the callers treat differently: the
// local override is cleared, the other efforts reject the edit.
std::optional<BotByokReasoningEffort> effortOf(const QString &wire)
{
    for (BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                     BotByokReasoningEffort::high, BotByokReasoningEffort::max})
        if (bots::reasoningEffortWire(e) == wire)
            return e;
    return std::nullopt;
}

// Zero, negative and NaN input all mean no override. A fraction is cut off, so 8000.9 becomes
// 8000.
std::optional<qint64> windowOf(double tokens)
{
    return tokens > 0 ? std::optional<qint64>(static_cast<qint64>(tokens)) : std::nullopt;
}

// The text member a text field edits, with the length it keeps (0: all of it).
struct TextTarget {
    // A pointer to member, so that one assignment in applyDetailEdit serves all the text fields.
    QString BotDetailForm::*member = nullptr;
    qsizetype limit = 0;
};

// nullopt means the field isn't a text field, not that the edit failed; applyDetailEdit then goes
// on to the flags.
std::optional<TextTarget> textTarget(Field field)
{
    switch (field) {
    case Field::Name:
        // Limits count UTF-16 units, as QString does, so an emoji outside the basic plane uses up
        // two of the 40.
        return TextTarget{&BotDetailForm::name, 40};
    case Field::Description:
        return TextTarget{&BotDetailForm::description, 200};
    case Field::SystemPrompt:
        return TextTarget{&BotDetailForm::systemPrompt, 0};
    case Field::SafetyRules:
        return TextTarget{&BotDetailForm::safetyRules, 2000};
    case Field::LocalModel:
        return TextTarget{&BotDetailForm::localModel, 0};
    case Field::BaseUrl:
        return TextTarget{&BotDetailForm::baseUrl, 0};
    case Field::ApiKey:
        return TextTarget{&BotDetailForm::apiKey, 0};
    case Field::DirectBaseUrl:
        return TextTarget{&BotDetailForm::directBaseUrl, 0};
    case Field::DirectApiKey:
        return TextTarget{&BotDetailForm::directApiKey, 0};
    case Field::DirectModel:
        return TextTarget{&BotDetailForm::directModel, 0};
    case Field::DirectTemperature:
        return TextTarget{&BotDetailForm::directTemperature, 0};
    default:
        return std::nullopt;
    }
}

// A null member pointer means the field is no flag.
bool BotDetailForm::*flagTarget(Field field)
{
    switch (field) {
    case Field::Overhear:
        return &BotDetailForm::overhearEnabled;
    case Field::TriggerOnMention:
        return &BotDetailForm::triggerOnMention;
    case Field::TriggerOnTaskAssigned:
        return &BotDetailForm::triggerOnTaskAssigned;
    case Field::SafetyCheck:
        return &BotDetailForm::safetyCheckEnabled;
    case Field::HostingEnabled:
        return &BotDetailForm::hostingEnabled;
    case Field::WebSearch:
        return &BotDetailForm::webSearchEnabled;
    default:
        return nullptr;
    }
}

// Appends only what is missing: existing scopes keep their order, and granting twice adds nothing.
void grant(QStringList &scopes, const QStringList &wanted)
{
    for (const QString &s : wanted)
        if (!scopes.contains(s))
            scopes.append(s);
}

} // namespace

// Members that exist both for hosted and on-device bots are narrowed to one here by mode, while
// the two connections are copied side by side whatever the mode.
BotDetailFormValue BotDetailFormValue::of(const BotDetailForm &f, BotBridgeMode mode)
{
    const bool direct = mode == BotBridgeMode::localDirect;
    const bool localBridge = mode == BotBridgeMode::localBridge;
    BotDetailFormValue v;
    v.name = f.name;
    v.description = f.description;
    v.systemPrompt = f.systemPrompt;
    v.overhearEnabled = f.overhearEnabled;
    v.triggerOnMention = f.triggerOnMention;
    v.triggerOnTaskAssigned = f.triggerOnTaskAssigned;
    v.safetyCheckEnabled = f.safetyCheckEnabled;
    v.safetyRules = f.safetyRules;
    v.autoCompactThreshold = f.autoCompactThreshold;
    v.compactPercent = compactThresholdPercent(f.autoCompactThreshold);
    // A local bridge without an override shows an empty effort, which applyDetailEdit reads back
    // as no override. The other modes always have an effort.
    v.reasoningEffort = localBridge
                            ? (f.localReasoningEffort ? bots::reasoningEffortWire(*f.localReasoningEffort) : QString())
                            : bots::reasoningEffortWire(direct ? f.directReasoningEffort : f.reasoningEffort);
    v.maxOutputTokens = static_cast<int>(direct ? f.directMaxOutputTokens : f.maxOutputTokens);
    v.maxSteps = static_cast<int>(f.maxSteps);
    QList<int> steps{12, 30, 45, 60};
    // The current count must be among the choices, or no choice would show as selected. It takes
    // the place of 45 to keep four entries: 20 gives 12, 20, 30, 60, and 100 gives 12, 30, 60,
    // 100.
    if (!steps.contains(v.maxSteps)) {
        steps = {v.maxSteps, 12, 30, 60};
        std::sort(steps.begin(), steps.end());
    }
    for (int n : steps)
        v.stepChoices.append(n);
    v.webSearchEnabled = f.webSearchEnabled;
    v.localModel = f.localModel;
    v.showManualFallback = f.showManualFallback;
    v.hostingEnabled = f.hostingEnabled;
    v.provider = bots::byokProviderWire(f.provider);
    v.baseUrl = f.baseUrl;
    v.selectedModel = f.selectedModel.value_or(QString());
    // An absent override becomes 0, the same value that windowOf turns back into none.
    v.contextWindowOverride = static_cast<int>(f.contextWindowOverride.value_or(0));
    v.directProvider = f.directProvider;
    v.directBaseUrl = f.directBaseUrl;
    v.directModel = f.directModel;
    v.directTemperature = f.directTemperature;
    v.directContextWindowOverride = static_cast<int>(f.directContextWindowOverride.value_or(0));
    v.typedApiKey = f.apiKey;
    v.typedDirectApiKey = f.directApiKey;
    return v;
}

// The value's type is checked before anything is written, so when `applied` comes back false the
// form is unchanged.
BotDetailEditEffect applyDetailEdit(BotDetailForm &form, BotBridgeMode mode, Field field, const QVariant &value)
{
    BotDetailEditEffect effect;
    const bool direct = mode == BotBridgeMode::localDirect;
    if (const std::optional<TextTarget> target = textTarget(field)) {
        // Only a real string is taken. QVariant would also convert a number or a bool to text, and
        // that must not end up in a text field.
        if (value.typeId() != QMetaType::QString)
            return effect;
        const QString text = value.toString();
        form.*(target->member) = target->limit > 0 ? text.left(target->limit) : text;
        effect.applied = true;
        // The form only reports that the connection changed; dropping the fetched models and the
        // test result is left to the caller. The flag is set even when the new text equals the
        // old.
        if (field == Field::BaseUrl || field == Field::ApiKey)
            effect.hostedConnectionStale = true;
        // The declared window belonged to the model named before, so it can't be kept for another
        // name.
        if (field == Field::DirectModel)
            form.directApiDeclaredContextWindow.reset();
        return effect;
    }
    if (bool BotDetailForm::*flag = flagTarget(field)) {
        if (value.typeId() != QMetaType::Bool)
            return effect;
        const bool on = value.toBool();
        form.*flag = on;
        // Switching the trigger on adds the scopes listed here. Switching it off takes none away.
        if (field == Field::TriggerOnTaskAssigned && on)
            grant(form.scopes, {QStringLiteral("tasks:confirm_action"), QStringLiteral("attachments:write")});
        effect.applied = true;
        return effect;
    }
    if (field == Field::ReasoningEffort || field == Field::LocalReasoningEffort) {
        if (value.typeId() != QMetaType::QString)
            return effect;
        const std::optional<BotByokReasoningEffort> effort = effortOf(value.toString());
        if (field == Field::LocalReasoningEffort) {
            // Empty or unknown: the engine's default.
            form.localReasoningEffort = effort;
        } else if (!effort) {
            // These efforts have no unset state, so unknown text is refused instead of clearing
            // the value.
            return effect;
        } else if (direct) {
            // Effort and output limit change together: the limit is worked out from the new effort
            // and the current limit, and only for the connection this mode uses.
            form.directReasoningEffort = *effort;
            form.directMaxOutputTokens = outputLimitForEffort(*effort, form.directMaxOutputTokens);
        } else {
            form.reasoningEffort = *effort;
            form.maxOutputTokens = outputLimitForEffort(*effort, form.maxOutputTokens);
        }
        effect.applied = true;
        return effect;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        return effect;
    switch (field) {
    case Field::AutoCompactThreshold:
        // The stored threshold is the snapped one, so it may differ from the number the control
        // sent.
        form.autoCompactThreshold = snapCompactThreshold(number);
        break;
    case Field::MaxOutputTokens:
        (direct ? form.directMaxOutputTokens : form.maxOutputTokens) = static_cast<qint64>(number);
        break;
    case Field::MaxSteps:
        form.maxSteps = static_cast<qint64>(number);
        break;
    case Field::ContextWindow:
        form.contextWindowOverride = windowOf(number);
        break;
    case Field::DirectContextWindow:
        form.directContextWindowOverride = windowOf(number);
        break;
    default:
        // A field that belongs to no group ends here with `applied` still false.
        return effect;
    }
    effect.applied = true;
    return effect;
}

} // namespace orvane::botconfig

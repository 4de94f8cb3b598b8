/*
 * Runs the sheet in which the user sets the standard of one duty. open() copies the page's
 * configurations and derives the editable choices from them; trays, rules edits and templates then
 * change only those choices. confirm() combines both and either emits the new configurations or
 * shows a rules error and keeps the sheet's state. The current duty decides which trays exist and
 * which choice a tap changes, so open() has to run before the other calls mean anything for a
 * page.
 */
#include "features/bot_config/application/bot_duty_config_sheet.h"

#include <QVariantMap>

namespace orvane::botconfig {

using namespace bots;

namespace {

// Builds one tray's segments in the order of `values`, marking the one equal to `selected`. The
// wire and label functions are passed in so that one template serves every enum. Each tray uses
// its own prefix, which keeps keys apart between trays.
template <typename E>
QList<DutySheetOption> optionsOf(const QString &keyPrefix, const QList<E> &values, E selected, QString (*wire)(E),
                                 QString (*label)(E))
{
    QList<DutySheetOption> out;
    for (E v : values)
        out.append({keyPrefix + wire(v), wire(v), label(v), v == selected});
    return out;
}

// The reverse of optionsOf: finds the value whose wire form matches and stores it. Unknown text
// leaves `into` as it was and returns false. Choosing the value already set still returns true.
template <typename E> bool pick(const QList<E> &values, QString (*wire)(E), const QString &value, E &into)
{
    for (E v : values)
        if (wire(v) == value) {
            into = v;
            return true;
        }
    return false;
}

// These lists set both the order of the segments on screen and the values pick() accepts, so a
// value left out can be neither shown nor chosen.
const QList<RecapTriggerPermission> triggerPermissions{RecapTriggerPermission::allMembers,
                                                       RecapTriggerPermission::managersOnly};
const QList<RecapOutputMode> outputModes{RecapOutputMode::archiveAndSummary, RecapOutputMode::summaryOnly};
const QList<JoinReviewUncertainAction> uncertainActions{JoinReviewUncertainAction::escalateToOwner,
                                                        JoinReviewUncertainAction::autoReject};
const QList<ReportModerationMaxAction> maxActions{ReportModerationMaxAction::escalateOnly,
                                                  ReportModerationMaxAction::warn, ReportModerationMaxAction::recall,
                                                  ReportModerationMaxAction::recallAndMute};

} // namespace

BotDutyConfigSheetController::BotDutyConfigSheetController(QObject *parent) : QObject(parent) {}

// All state is replaced before the first signal, so a binding that reads several properties never
// mixes the old duty with the new one. Each of the four signals is needed: the trays, for example,
// depend on the duty but are announced by choicesChanged.
void BotDutyConfigSheetController::open(BotDuty duty, const BotDutyConfigs &configs, bool turningOn)
{
    m_duty = duty;
    m_configs = configs;
    m_turningOn = turningOn;
    m_choices = dutySheetChoices(duty, configs);
    m_rulesError.clear();
    emit openedChanged();
    emit choicesChanged();
    emit rulesChanged();
    emit rulesErrorChanged();
}

QString BotDutyConfigSheetController::dutyWire() const
{
    return botDutyWire(m_duty);
}

QString BotDutyConfigSheetController::title() const
{
    return botDutyLabel(m_duty) + QStringLiteral("标准");
}

QString BotDutyConfigSheetController::confirmLabel() const
{
    return m_turningOn ? QStringLiteral("确定并开启") : QStringLiteral("保存标准");
}

// The position of a title is the index applyPreset() expects, as both read the same preset list.
QStringList BotDutyConfigSheetController::presetTitles() const
{
    QStringList out;
    for (const BotDutyPreset &p : botDutyPresets(m_duty))
        out << p.title;
    return out;
}

// One label for each tray, so the count must match the trays that firstOptions() and
// secondOptions() fill: two for the recap, one for the other duties.
QStringList BotDutyConfigSheetController::optionLabels() const
{
    switch (m_duty) {
    case BotDuty::discussionRecap:
        return {QStringLiteral("启停权限"), QStringLiteral("输出方式")};
    case BotDuty::joinReview:
        return {QStringLiteral("信息不足或拿不准时")};
    case BotDuty::reportModeration:
        break;
    }
    // Report moderation leaves the switch and returns here, so the function has a return value on
    // every path.
    return {QStringLiteral("最高自动处置力度")};
}

QVariantList BotDutyConfigSheetController::trayItems(const QList<DutySheetOption> &options)
{
    QVariantList items;
    items.reserve(options.size());
    for (const DutySheetOption &option : options)
        items << QVariantMap{{QStringLiteral("key"), option.key},
                             {QStringLiteral("label"), option.label},
                             {QStringLiteral("selected"), option.selected},
                             {QStringLiteral("value"), option.wire}};
    return items;
}

QList<DutySheetOption> BotDutyConfigSheetController::firstOptions() const
{
    switch (m_duty) {
    case BotDuty::discussionRecap:
        return optionsOf(QStringLiteral("duty-recap-perm-"), triggerPermissions, m_choices.triggerPermission,
                         &recapTriggerPermissionWire, &recapTriggerPermissionLabel);
    case BotDuty::joinReview:
        return optionsOf(QStringLiteral("duty-join-uncertain-"), uncertainActions, m_choices.uncertainAction,
                         &joinReviewUncertainActionWire, &joinReviewUncertainActionLabel);
    case BotDuty::reportModeration:
        break;
    }
    return optionsOf(QStringLiteral("duty-report-max-"), maxActions, m_choices.maxAction,
                     &reportModerationMaxActionWire, &reportModerationMaxActionLabel);
}

QList<DutySheetOption> BotDutyConfigSheetController::secondOptions() const
{
    // Only the recap has a second tray; an empty list stands for none.
    if (m_duty != BotDuty::discussionRecap)
        return {};
    return optionsOf(QStringLiteral("duty-recap-output-"), outputModes, m_choices.outputMode, &recapOutputModeWire,
                     &recapOutputModeLabel);
}

// Tray 0 is the first tray. For the recap any other number means the second one, while the other
// duties ignore it.
void BotDutyConfigSheetController::choose(int tray, const QString &wire)
{
    bool changed = false;
    switch (m_duty) {
    case BotDuty::discussionRecap:
        changed = tray == 0 ? pick(triggerPermissions, &recapTriggerPermissionWire, wire, m_choices.triggerPermission)
                            : pick(outputModes, &recapOutputModeWire, wire, m_choices.outputMode);
        break;
    case BotDuty::joinReview:
        // The tray test comes first, so pick() can't write the choice for a tap on a tray this
        // duty doesn't have.
        changed = tray == 0 && pick(uncertainActions, &joinReviewUncertainActionWire, wire, m_choices.uncertainAction);
        break;
    case BotDuty::reportModeration:
        changed = tray == 0 && pick(maxActions, &reportModerationMaxActionWire, wire, m_choices.maxAction);
        break;
    }
    if (changed)
        emit choicesChanged();
}

void BotDutyConfigSheetController::setRules(const QString &text)
{
    const QString next = text.left(dutyRulesMaxLength);
    // Cleared before the comparison below, so an error goes away even when the text, once cut to
    // the limit, is the same as before.
    setRulesError(QString());
    if (next == m_choices.rules)
        return;
    m_choices.rules = next;
    emit rulesChanged();
}

void BotDutyConfigSheetController::applyPreset(int index)
{
    // The index counts within the current duty's presets; one out of range changes nothing and
    // leaves a shown error in place.
    const QList<BotDutyPreset> presets = botDutyPresets(m_duty);
    if (index < 0 || index >= presets.size())
        return;
    m_choices.rules = presets[index].rules;
    setRulesError(QString());
    emit rulesChanged();
    // Sent only here, not from setRules(): an edit typed into the field must not be written back
    // over it.
    emit rulesReplaced(m_choices.rules);
}

bool BotDutyConfigSheetController::confirm()
{
    const DutySheetResult result = confirmDutySheet(m_duty, m_configs, m_choices);
    // Without configurations the rules were refused. The choices stay as they are, so the user can
    // correct the text and confirm again.
    if (!result.configs) {
        setRulesError(result.rulesError);
        return false;
    }
    emit confirmed(m_duty, *result.configs);
    return true;
}

// Signals only on a real change, so clearing an empty error with each keystroke costs no update.
void BotDutyConfigSheetController::setRulesError(const QString &text)
{
    if (m_rulesError == text)
        return;
    m_rulesError = text;
    emit rulesErrorChanged();
}

} // namespace orvane::botconfig

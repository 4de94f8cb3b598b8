/*
 * Edits the scopes, tool categories and duties of a bot's detail form, which belongs to the page
 * controller and is reached through m_page. The three depend on each other: duties and categories
 * bring in scopes, and losing a scope or duty can make a category unselectable. Edits therefore
 * change the form, call updateState on the page and, where something may have been lost, prune the
 * categories. Duties that need settings go through a sheet, whose confirmation comes back to
 * applyDutyConfigs. refresh turns the form into the view value.
 */
#include "features/bot_config/application/bot_detail_capabilities_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"

namespace orvane::botconfig {

using namespace bots;

namespace {

// A failed check of the form: its message is what the page and the toast show.
ApiException formError(const QString &message)
{
    return ApiException(QStringLiteral("BOT_FORM_INVALID"), message);
}

// A duty whose settings are complete enough to switch it on without its sheet.
bool dutyConfigured(BotDuty duty, const BotDutyConfigs &configs)
{
    // A recap only needs its settings to exist, whereas join review and report moderation also
    // need rules. Report moderation breaks out to the return below the switch.
    switch (duty) {
    case BotDuty::discussionRecap:
        return configs.discussionRecap.has_value();
    case BotDuty::joinReview:
        return configs.joinReview && configs.joinReview->hasRules();
    case BotDuty::reportModeration:
        break;
    }
    return configs.reportModeration && configs.reportModeration->hasRules();
}

} // namespace

BotDetailCapabilitiesController::BotDetailCapabilitiesController(OrvaneBotDetailController *page) : m_page(page)
{
    connect(&m_dutySheet, &BotDutyConfigSheetController::confirmed, this,
            &BotDetailCapabilitiesController::applyDutyConfigs);
}

BotDetailCapabilitiesController::~BotDetailCapabilitiesController() = default;

// Returns a mutable reference even though the method is const, because the form belongs to the
// page. Changes through it reach the page's form at once.
BotDetailForm &BotDetailCapabilitiesController::form() const
{
    return m_page->m_form;
}

bool BotDetailCapabilitiesController::refresh()
{
    const BotDetailForm &f = form();
    const OrvaneBot &bot = m_page->m_bot;
    BotDetailCapabilitiesView v;
    v.scopes = f.scopes;
    v.toolCategories = f.toolCategories;
    for (const BotToolCategoryDef &d :
         supportedBotToolCategories(detailCategoryBridgeMode(m_page->liveBot(), f.hostingEnabled)))
        if (d.canSelect(scopesToSend(bot.bridgeMode, f.scopes), f.duties))
            v.readyToolCategories << d.id;
    for (BotDuty d : f.duties)
        v.duties << botDutyWire(d);
    // Unlike v.duties, this has an entry for every duty in allBotDuties order, so subtitles can be
    // matched by position.
    for (BotDuty d : allBotDuties())
        v.dutySubtitles << dutySubtitle(d, f.duties.contains(d), f.dutyConfigs);
    // Returning false tells the caller that nothing visible changed and leaves the stored view
    // alone.
    if (v == m_view)
        return false;
    m_view = v;
    return true;
}

void BotDetailCapabilitiesController::toggleScope(const QString &scope)
{
    if (!m_page->editable())
        return;
    if (form().scopes.contains(scope))
        form().scopes.removeAll(scope);
    else
        form().scopes.append(scope);
    m_page->updateState();
    // Taking a scope away can strand a category that needs it, so pruning has to follow the
    // change.
    pruneToolCategories();
}

void BotDetailCapabilitiesController::pruneToolCategories()
{
    // Every selected category, offered to this mode or not, against the scopes
    // as they stand; an id outside the table is stale too.
    QStringList stale;
    for (const QString &id : form().toolCategories) {
        const BotToolCategoryDef *found = nullptr;
        for (const BotToolCategoryDef &d : botToolCategories())
            if (d.id == id)
                found = &d;
        if (!found || !found->canSelect(form().scopes, form().duties))
            stale.append(id);
    }
    if (stale.isEmpty())
        return;
    // Stale ids were collected first because removing them inside the loop above would alter the
    // list being walked. One message then names all of them.
    QStringList labels;
    for (const QString &id : stale) {
        form().toolCategories.removeAll(id);
        labels.append(botToolCategoryLabel(id));
    }
    m_page->updateState();
    ActionFeedback::reportError(std::make_exception_ptr(
        formError(QStringLiteral("已取消缺少权限的工具类别：") + labels.join(QStringLiteral("、")))));
}

bool BotDetailCapabilitiesController::toolCategoryReady(const QString &id) const
{
    if (!m_page->editable())
        return false;
    const BotBridgeMode mode = detailCategoryBridgeMode(m_page->liveBot(), form().hostingEnabled);
    for (const BotToolCategoryDef &d : supportedBotToolCategories(mode))
        if (d.id == id)
            return d.canSelect(scopesToSend(m_page->m_bot.bridgeMode, form().scopes), form().duties);
    return false;
}

void BotDetailCapabilitiesController::toggleToolCategory(const QString &id)
{
    if (!m_page->editable())
        return;
    const BotBridgeMode mode = detailCategoryBridgeMode(m_page->liveBot(), form().hostingEnabled);
    // Holds a copy, so the definition stays usable after the loop and its list have ended.
    std::optional<BotToolCategoryDef> category;
    for (const BotToolCategoryDef &d : supportedBotToolCategories(mode))
        if (d.id == id)
            category = d;
    if (!category)
        return;
    if (!toolCategoryReady(id)) {
        // Named by the category alone, whichever part of it is missing.
        QString missing;
        // A duty is named first, then the any-of group, and only then the single scopes. With two
        // required scopes the message lists both labels joined by " / ", even if one is already
        // granted.
        if (category->duty) {
            missing = QStringLiteral("「") + botDutyLabel(*category->duty) + QStringLiteral("」职责");
        } else if (!category->anyOfScopes.isEmpty()) {
            missing = QStringLiteral("任一治理权限");
        } else {
            QStringList labels;
            for (const QString &s : category->requiredScopes)
                labels.append(botScopeDisplayLabel(s));
            missing = labels.join(QStringLiteral(" / "));
        }
        ActionFeedback::reportError(std::make_exception_ptr(formError(QStringLiteral("请先开启：") + missing)));
        return;
    }
    if (form().toolCategories.contains(id)) {
        // Its scopes stay granted.
        form().toolCategories.removeAll(id);
    } else {
        form().toolCategories.append(id);
        // Adds required scopes the form does not hold yet; the contains check avoids duplicates.
        for (const QString &s : category->requiredScopes)
            if (!form().scopes.contains(s))
                form().scopes.append(s);
    }
    m_page->updateState();
}

QStringList BotDetailCapabilitiesController::offeredScopes() const
{
    QStringList out;
    // A localDirect bot is offered no scopes at all.
    if (m_page->m_bot.bridgeMode == BotBridgeMode::localDirect)
        return out;
    const QList<BotScopeDescriptor> table =
        m_page->m_bot.bridgeMode == BotBridgeMode::localBridge ? localBridgeScopeDescriptors() : botScopeDescriptors();
    for (const BotScopeDescriptor &d : table)
        out << d.scope;
    return out;
}

QStringList BotDetailCapabilitiesController::offeredToolCategories() const
{
    QStringList out;
    for (const BotToolCategoryDef &d :
         supportedBotToolCategories(detailCategoryBridgeMode(m_page->liveBot(), form().hostingEnabled)))
        out << d.id;
    return out;
}

void BotDetailCapabilitiesController::toggleDuty(const QString &wire, bool on)
{
    if (!m_page->editable())
        return;
    std::optional<BotDuty> duty;
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire)
            duty = d;
    // Unknown names, solo-only bots and a switch already in the requested position change nothing.
    if (!duty || m_page->m_bot.isSoloOnly() || on == form().duties.contains(*duty))
        return;
    const QList<BotDuty> before = form().duties;
    if (on) {
        // An unconfigured duty stays off for now; it joins the form only when its sheet is
        // confirmed.
        if (!dutyConfigured(*duty, form().dutyConfigs)) {
            openDutySheet(*duty, true);
            return;
        }
        form().duties.append(*duty);
        for (const QString &s : resolveDutyRequiredScopes(*duty, form().dutyConfigs))
            if (!form().scopes.contains(s))
                form().scopes.append(s);
        m_page->updateState();
        return;
    }
    form().duties.removeAll(*duty);
    // Compares the duties before and after the switch. The settings did not change, so the same
    // ones are passed for both sides.
    pruneDutyManagedScopes(form().scopes, form().dutyConfigs, form().duties, form().dutyConfigs, before);
    m_page->updateState();
    pruneToolCategories();
}

void BotDetailCapabilitiesController::configureDuty(const QString &wire)
{
    if (!m_page->editable())
        return;
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire && !m_page->m_bot.isSoloOnly())
            openDutySheet(d, !form().duties.contains(d));
}

void BotDetailCapabilitiesController::openDutySheet(BotDuty duty, bool turningOn)
{
    // The sheet is filled before the signal, so whoever shows it finds the right duty loaded.
    m_dutySheet.open(duty, form().dutyConfigs, turningOn);
    emit dutySheetRequested();
}

void BotDetailCapabilitiesController::applyDutyConfigs(BotDuty duty, const BotDutyConfigs &configs)
{
    // A sheet confirmed while a save runs changes nothing.
    if (!m_page->editable())
        return;
    // Both are copies taken before the form changes, since pruning needs the earlier state to
    // compare with.
    const QList<BotDuty> oldDuties = form().duties;
    const BotDutyConfigs oldConfigs = form().dutyConfigs;
    form().dutyConfigs = configs;
    if (!form().duties.contains(duty))
        form().duties.append(duty);
    // Pruning runs before the duty's scopes are added, so scopes tied to the old settings can go
    // while those the new settings require are present at the end.
    pruneDutyManagedScopes(form().scopes, form().dutyConfigs, form().duties, oldConfigs, oldDuties);
    for (const QString &s : resolveDutyRequiredScopes(duty, form().dutyConfigs))
        if (!form().scopes.contains(s))
            form().scopes.append(s);
    m_page->updateState();
    pruneToolCategories();
}

} // namespace orvane::botconfig

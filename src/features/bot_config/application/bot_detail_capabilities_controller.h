#pragma once

// The detail page's permissions, tools and duties ("权限与工具", "岚驿职责"):
// the scopes granted, the tool categories they and the duties allow, and the
// duties with their configuration sheet.

#include "features/bot_config/application/bot_duty_config_sheet.h"
#include "features/bot_config/domain/bot_detail_rules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::botconfig {

class OrvaneBotDetailController;

class BotDetailCapabilitiesView {
    Q_GADGET
    QML_VALUE_TYPE(botDetailCapabilitiesView)
    Q_PROPERTY(QStringList scopes MEMBER scopes FINAL)
    Q_PROPERTY(QStringList toolCategories MEMBER toolCategories FINAL)
    Q_PROPERTY(QStringList readyToolCategories MEMBER readyToolCategories FINAL)
    Q_PROPERTY(QStringList duties MEMBER duties FINAL)
    // One a duty, in the order of allBotDuties().
    Q_PROPERTY(QStringList dutySubtitles MEMBER dutySubtitles FINAL)

public:
    QStringList scopes, toolCategories, readyToolCategories, duties, dutySubtitles;
    bool operator==(const BotDetailCapabilitiesView &) const = default;
};

// Owned by the detail page's controller, whose form it edits; every change
// goes through the page, which publishes the views that changed.
class BotDetailCapabilitiesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by OrvaneBotDetailController")
    Q_PROPERTY(orvane::botconfig::BotDetailCapabilitiesView view READ view NOTIFY viewChanged FINAL)
    // The configuration sheet of the duty being configured.
    Q_PROPERTY(orvane::botconfig::BotDutyConfigSheetController *dutySheet READ dutySheet CONSTANT FINAL)

public:
    explicit BotDetailCapabilitiesController(OrvaneBotDetailController *page);
    ~BotDetailCapabilitiesController() override;

    const BotDetailCapabilitiesView &view() const { return m_view; }
    BotDutyConfigSheetController *dutySheet() { return &m_dutySheet; }

    Q_INVOKABLE void toggleScope(const QString &scope);
    Q_INVOKABLE void toggleToolCategory(const QString &id);
    Q_INVOKABLE bool toolCategoryReady(const QString &id) const;
    // The subpage's lists for this bot's mode.
    Q_INVOKABLE QStringList offeredScopes() const;
    Q_INVOKABLE QStringList offeredToolCategories() const;
    // A duty on or off, with the scopes it needs (off takes away only the
    // moderation scopes no remaining duty needs). A duty that has not been
    // configured yet opens its sheet first and is on only once it is confirmed.
    Q_INVOKABLE void toggleDuty(const QString &wire, bool on);
    // A tap on a duty's row: its sheet, over the current settings.
    Q_INVOKABLE void configureDuty(const QString &wire);

    // The view over the page's form; true when it changed.
    bool refresh();

signals:
    void viewChanged();
    // The page shows `dutySheet`; a confirmed sheet applies itself.
    void dutySheetRequested();

private:
    void openDutySheet(BotDuty duty, bool turningOn);
    void applyDutyConfigs(BotDuty duty, const BotDutyConfigs &configs);
    // Unselects the categories that the scopes and duties no longer allow, and says so.
    void pruneToolCategories();
    BotDetailForm &form() const;

    OrvaneBotDetailController *m_page;
    BotDetailCapabilitiesView m_view;
    BotDutyConfigSheetController m_dutySheet;
};

} // namespace orvane::botconfig

/*
 * Turns the bot-list state into what the list page shows. build subscribes to that state, and
 * follow maps each value onto the rows, the mode and the error, then announces them with one
 * signal. reload only invalidates the source; the new list comes back through the same
 * subscription.
 */
#include "features/local_direct_pages/application/local_direct_bots_page_controller.h"

#include "features/local_direct_bots/api/local_direct_bot_providers.h"

#include <QPointer>

namespace orvane::localdirect {

LocalDirectBotRow LocalDirectBotRow::of(const LocalDirectBot &bot)
{
    LocalDirectBotRow r;
    r.botId = bot.id;
    r.name = bot.name;
    // A preset of blanks counts as none, so the row falls back to the default avatar.
    r.avatarPreset = bot.avatarPreset.value_or(QString()).trimmed();
    if (r.avatarPreset.isEmpty())
        r.avatarPreset = kDefaultLocalBotAvatar;
    r.subtitle = providerLabel(bot.provider) + QStringLiteral(" · ") + bot.model;
    return r;
}

LocalDirectBotsPageController::LocalDirectBotsPageController()
    : m_rows([](const LocalDirectBotRow &r) { return r.botId; },
             {{"row", [](const LocalDirectBotRow &r) { return QVariant::fromValue(r); }}})
{}

QCoro::Task<quint64> LocalDirectBotsPageController::build(Ref ref)
{
    QPointer<LocalDirectBotsPageController> self(this);
    ref.listen(
        localDirectBotsProvider,
        [self](const AsyncValue<LocalDirectBotList> &value) {
            if (self)
                self->follow(value);
        },
        true);
    co_return ++m_revision;
}

void LocalDirectBotsPageController::follow(const AsyncValue<LocalDirectBotList> &value)
{
    Mode next = Mode::Loading;
    // A value is looked for before an error, so a state that has both shows its list. In the other
    // cases the rows keep their last content and only the mode changes.
    if (const LocalDirectBotList *bots = value.valueOrNull()) {
        std::vector<LocalDirectBotRow> rows;
        rows.reserve(static_cast<size_t>(bots->size()));
        for (const LocalDirectBot &bot : *bots)
            rows.push_back(LocalDirectBotRow::of(bot));
        m_rows.apply(std::move(rows));
        next = bots->isEmpty() ? Mode::Empty : Mode::Listed;
        m_errorInfo = ErrorInfo();
    } else if (value.hasError()) {
        next = Mode::Failed;
        m_errorInfo = ErrorInfo::of(value.error());
    }
    m_mode = next;
    emit listChanged();
}

QString LocalDirectBotsPageController::sectionTitle() const
{
    return QStringLiteral("本机 Bot（%1）").arg(botCount());
}

void LocalDirectBotsPageController::reload()
{
    if (!mounted())
        return;
    // The page goes to Loading at once, without waiting for the source to report. The old rows
    // stay, so botCount still counts them.
    m_mode = Mode::Loading;
    emit listChanged();
    ref().invalidate(localDirectBotsProvider);
}

} // namespace orvane::localdirect

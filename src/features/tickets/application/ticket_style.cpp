#include "features/tickets/application/ticket_style.h"

#include "core/actions/action_state.h"
#include "core/storage/ui_prefs.h"
#include "shared/widgets/toast/unsaved_prefs_report.h"

namespace orvane::tickets {

const TicketEraTexts &ticketEraTexts(TicketEra era)
{
    static const TicketEraTexts texts[] = {
        {QStringLiteral("medieval"), QStringLiteral("中世纪"), QStringLiteral("纹章文书匣"), QStringLiteral("卷宗皮夹"),
         QStringLiteral("a")},
        {QStringLiteral("industrial"), QStringLiteral("近代"), QStringLiteral("黄铜报务机"),
         QStringLiteral("售票员票夹"), QStringLiteral("b")},
        {QStringLiteral("modern"), QStringLiteral("现代"), QStringLiteral("热敏小票机"), QStringLiteral("票夹"),
         QStringLiteral("c")},
        {QStringLiteral("future"), QStringLiteral("未来"), QStringLiteral("光栅出票口"), QStringLiteral("晶片匣"),
         QStringLiteral("d")},
    };
    return texts[static_cast<int>(era)];
}

const QList<TicketEra> &allTicketEras()
{
    static const QList<TicketEra> eras{TicketEra::medieval, TicketEra::industrial, TicketEra::modern,
                                       TicketEra::future};
    return eras;
}

TicketEra ticketEraFromId(const std::optional<QString> &id)
{
    if (id) {
        for (TicketEra era : allTicketEras()) {
            if (ticketEraTexts(era).id == *id)
                return era;
        }
    }
    return TicketEra::modern;
}

QString ticketCueName(TicketCue cue)
{
    static const QString names[] = {QStringLiteral("print"), QStringLiteral("send"),   QStringLiteral("tear"),
                                    QStringLiteral("stamp"), QStringLiteral("arrive"), QStringLiteral("tuck")};
    return names[static_cast<int>(cue)];
}

const QList<TicketCue> &allTicketCues()
{
    static const QList<TicketCue> cues{TicketCue::print, TicketCue::send,   TicketCue::tear,
                                       TicketCue::stamp, TicketCue::arrive, TicketCue::tuck};
    return cues;
}

TicketStyleSettings TicketStyleSettings::copyWith(const Changes &changes) const
{
    TicketStyleSettings next = *this;
    next.enabled = changes.enabled.value_or(enabled);
    next.era = changes.era.value_or(era);
    next.sound = changes.sound.value_or(sound);
    next.haptics = changes.haptics.value_or(haptics);
    return next;
}

TicketStyleSettings TicketStyleController::build(Ref &)
{
    const TicketStylePrefs stored = UiPrefs::readTicketStyle();
    return {stored.enabled, ticketEraFromId(stored.era), stored.sound, stored.haptics};
}

void TicketStyleController::change(const TicketStyleSettings::Changes &changes)
{
    const TicketStyleSettings next = state().copyWith(changes);
    if (!mounted() || next == state())
        return;
    setState(next);
    emit settingsChanged();
    spawnDetached(this, UiPrefs::writeTicketStyle(next.enabled, ticketEraTexts(next.era).id, next.sound, next.haptics),
                  "write the ticket style");
    spawnDetached(this, reportUnsavedPrefs(), "report an unsaved ticket style");
}

void TicketStyleController::reset()
{
    change({.enabled = false, .era = TicketEra::modern, .sound = true, .haptics = true});
}

} // namespace orvane::tickets

/*
 * Appends pulses and cues to one shared list by name, so a test can check their order across both
 * kinds, while preloads are only counted and never appear in that list.
 */
#pragma once

// A ticket feedback that records its cues and pulses in order, and plays nothing.

#include "features/tickets/application/ticket_style.h"

#include <QStringList>

namespace orvane::tickets::test {

class RecordingFeedback : public TicketFeedback {
public:
    RecordingFeedback() : TicketFeedback(nullptr) {}

    void tick(const TicketStyleSettings &) const override { events.append(QStringLiteral("tick")); }
    void light(const TicketStyleSettings &) const override { events.append(QStringLiteral("light")); }
    void medium(const TicketStyleSettings &) const override { events.append(QStringLiteral("medium")); }
    void heavy(const TicketStyleSettings &) const override { events.append(QStringLiteral("heavy")); }
    // QCoro tasks start running when called, so the cue is recorded even before the caller awaits
    // the task.
    QCoro::Task<> play(TicketStyleSettings, TicketCue cue) override
    {
        events.append(ticketCueName(cue));
        co_return;
    }
    QCoro::Task<> preload(TicketStyleSettings) override
    {
        ++preloads;
        co_return;
    }

    // Everything but the ticks.
    QStringList withoutTicks() const
    {
        QStringList out;
        for (const QString &e : events)
            if (e != QStringLiteral("tick"))
                out.append(e);
        return out;
    }

    // Mutable because the pulse methods are const in the base class yet have to record.
    mutable QStringList events;
    int preloads = 0;
};

} // namespace orvane::tickets::test

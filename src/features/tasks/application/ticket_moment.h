#pragma once

// The completion moment's ticket scene, as far as the detail page needs it:
// played only while the ticket style is on and motion accents are allowed.
// The ticket style is not part of this client yet, so the scene is never
// played and the page falls back to its confetti.

#include <QString>

namespace orvane {

enum class TicketMomentResult { finished, skipped, notPlayed };

inline QString ticketMomentResultName(TicketMomentResult result)
{
    switch (result) {
    case TicketMomentResult::finished:
        return QStringLiteral("finished");
    case TicketMomentResult::skipped:
        return QStringLiteral("skipped");
    case TicketMomentResult::notPlayed:
        break;
    }
    return QStringLiteral("notPlayed");
}

struct TicketMoment {
    // Whether the ticket style is enabled; false until that setting exists.
    static bool styleEnabled() { return false; }
    static TicketMomentResult play(bool accents)
    {
        return styleEnabled() && accents ? TicketMomentResult::finished : TicketMomentResult::notPlayed;
    }
};

} // namespace orvane

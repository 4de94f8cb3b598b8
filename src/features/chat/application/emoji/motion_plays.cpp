#include "features/chat/application/emoji/motion_plays.h"

#include "shared/design/sprite/sprite_budget.h"

namespace orvane::chat {

// The mascot keeps its count in the design layer; the emoji share it there.
static_assert(kMotionPlayLimit == SpriteBudget::limit);

int activeMotionPlays()
{
    return SpriteBudget::active < 0 ? 0 : SpriteBudget::active;
}

bool MotionPlayUnit::acquire(bool force)
{
    if (m_held)
        return true;
    if (!force && activeMotionPlays() >= kMotionPlayLimit)
        return false;
    ++SpriteBudget::active;
    m_held = true;
    return true;
}

void MotionPlayUnit::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (SpriteBudget::active > 0)
        --SpriteBudget::active;
}

} // namespace orvane::chat

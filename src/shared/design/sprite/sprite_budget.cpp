/*
 * Holds the single process-wide count of playing mascots, starting at zero.
 */
#include "shared/design/sprite/sprite_budget.h"

namespace orvane {

int SpriteBudget::active = 0;

} // namespace orvane

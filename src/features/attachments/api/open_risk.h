#pragma once

// What other features use to decide whether a local file may be handed to
// the desktop's default application: openRiskOf and openRiskOfFile (a
// program or a script is not to be run by opening it).
#include "features/attachments/domain/open_rule.h"

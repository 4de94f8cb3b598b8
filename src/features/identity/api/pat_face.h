#pragma once

// What other features use of the personal access tokens: the records and the
// tokens resource with its provider.

#include "features/identity/data/pat_repository.h"
#include "features/identity/domain/pat_models.h"

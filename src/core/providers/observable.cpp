#include "core/providers/observable.h"

#pragma once

#include "features/tasks/api/task_models.h" // expect: off

#include "features/notes/application/notes_reach.h"

#include "features/notes/domain/note.h"
#include "features/notes/presentation/notes_picker.h" // expect: off
#include "features/tasks/api/task_models.h"
#include "features/tasks/domain/task_models.h" // expect: off

#include "features/notes/application/notes_face_use.h"

#include "features/notes/domain/note.h"
#include "features/tasks/api/task_models.h"

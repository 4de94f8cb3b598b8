#pragma once

#include "features/notes/api/notes_face.h" // expect: off

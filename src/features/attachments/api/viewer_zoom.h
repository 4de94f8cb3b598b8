#pragma once

// The image viewer's zoom and pan (AttachmentViewerState), for other features'
// full-screen pictures: pinch, pan and scroll zoom within set limits, each
// page at rest again once it is left.
#include "features/attachments/presentation/viewer/viewer_gestures.h"

#pragma once

#include <QString>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The room with its media: a media channel whose host records and plays
// nothing (a recording starts at once; a clip played reports itself 40 %
// through), a microphone, and two voice messages at the end of the demo
// hall (one of Lin's, one of the user's own). Call after the demo chat is
// seeded.
void prepareRoomMediaShots(test::PageHarness &page, const QString &hallId);
// The id of Lin's voice message seeded there.
QString roomMediaShotVoiceId();

} // namespace orvane::screenshots

// How long a test waits for pictures decoded on worker threads (thumbnails, the card's preview).
// Generous: on a machine busy with builds and other test runs the default five seconds of
// QTRY_* and QSignalSpy::wait were once too short. A passing test does not wait longer.
#pragma once

namespace snv::test {

inline constexpr int PictureTimeoutMs = 60000;

} // namespace snv::test

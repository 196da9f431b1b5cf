#pragma once

// A slow storage device in a test: the next large read or write of a file whose name contains a
// marker blocks until the test lets it go, as a USB stick under write-back throttling does. It is
// built from `read`, `write` and `fsync` of this executable itself, which take precedence over the C
// library's for every library in the process; only a file whose name carries the marker is slowed.
// The device's syncs can also be watched, and made to fail as a dying stick's do.

#include <QString>

#include <functional>

namespace StalledFileIo {

// Arms one stall: the next read or write of at least minBytes on a file whose path contains marker
// blocks until release(), or at the latest after limitMs (so a test that fails never hangs).
void arm(const QString& marker, int minBytes = 65536, int limitMs = 15000);
// True once a thread is blocked in the armed call.
bool waitUntilStalled(int timeoutMs);
void release();

// Each fsync of a file or folder whose path contains marker calls `watch` first, on the syncing
// thread, with that path; the sync then runs when the watch answers 0, and fails with the answer as
// errno otherwise. An empty marker ends the watch.
void watchSyncs(const QString& marker, std::function<int(const QString& path)> watch = {});

} // namespace StalledFileIo

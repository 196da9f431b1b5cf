#pragma once

#include <QtGlobal>

#include <functional>

namespace CantoraTest {

// Runs `work` in a forked child whose files cannot grow beyond `limitBytes` (RLIMIT_FSIZE, with SIGXFSZ
// ignored so a write past the limit fails instead of killing the child). This is a real write failure:
// tests run as root, where permissions stop nothing. Returns `work`'s answer as seen in the child;
// false as well when the child could not run or died. The parent's state is untouched, so the test
// then checks the files on disk.
bool runWithFileSizeLimit(qint64 limitBytes, const std::function<bool()>& work);

} // namespace CantoraTest

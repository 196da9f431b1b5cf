#include "StalledFileIo.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

using IoFunction = ssize_t (*)(int, void*, size_t);

std::mutex lock;
std::condition_variable changed;
std::atomic<bool> armed { false }; // set under lock; read without it as a cheap first test
std::string marker;
size_t minBytes = 0;
int limitMs = 0;
bool stalled = false;
bool released = false;

std::string syncMarker; // under lock
std::function<int(const QString&)> syncWatch;

// Plain C++: called from the read() and write() below under their lock, where Qt's text codecs
// could read a file of their own and come back into them.
std::string pathOf(int fd)
{
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

bool namedWithMarker(int fd)
{
    return pathOf(fd).find(marker) != std::string::npos;
}

void stallIfArmed(int fd, size_t bytes)
{
    if (!armed.load(std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> guard(lock);
    if (!armed || bytes < minBytes || !namedWithMarker(fd))
        return;
    armed = false;
    stalled = true;
    changed.notify_all();
    changed.wait_for(guard, std::chrono::milliseconds(limitMs), [] { return released; });
    stalled = false;
}

// The watch's answer for a sync of `fd`: 0 when no watch is set or its path lacks the marker.
int watchedSync(int fd)
{
    std::function<int(const QString&)> watch;
    const std::string path = pathOf(fd);
    {
        std::lock_guard<std::mutex> guard(lock);
        if (syncMarker.empty() || !syncWatch || path.find(syncMarker) == std::string::npos)
            return 0;
        watch = syncWatch;
    }
    return watch(QString::fromStdString(path));
}

IoFunction next(const char* name)
{
    return reinterpret_cast<IoFunction>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t bytes)
{
    static const IoFunction real = next("read");
    stallIfArmed(fd, bytes);
    return real(fd, buffer, bytes);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t bytes)
{
    static const IoFunction real = next("write");
    stallIfArmed(fd, bytes);
    return real(fd, const_cast<void*>(buffer), bytes);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (const int error = watchedSync(fd)) {
        errno = error;
        return -1;
    }
    return real(fd);
}

namespace StalledFileIo {

void arm(const QString& text, int min, int limit)
{
    std::lock_guard<std::mutex> guard(lock);
    marker = text.toStdString();
    minBytes = size_t(min);
    limitMs = limit;
    released = false;
    stalled = false;
    armed.store(true, std::memory_order_release);
}

bool waitUntilStalled(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [] { return stalled; });
}

void release()
{
    std::lock_guard<std::mutex> guard(lock);
    armed = false;
    released = true;
    changed.notify_all();
}

void watchSyncs(const QString& marker, std::function<int(const QString& path)> watch)
{
    std::lock_guard<std::mutex> guard(lock);
    syncMarker = marker.toStdString();
    syncWatch = std::move(watch);
}

} // namespace StalledFileIo

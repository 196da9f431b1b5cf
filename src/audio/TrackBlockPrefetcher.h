#pragma once

// Makes a loader's next blocks on a thread of its own while the loader fills the current one.
// Backing a fresh ten-second block with memory is the kernel's work (finding, clearing and mapping
// some nine hundred pages), a sixth of an MP3 load and more of a WAV load when the loader does it between two
// blocks; made here, it overlaps the decoding or reading. The blocks are those of
// `AbstractTrack::allocateBlockToFill`.
//
// Owned by one loader, on the loader's thread: `take` and the destructor are called there only. At
// most `Ahead` blocks wait ready, and the thread stops once the blocks made (by either side) reach
// the number the loader said it needs, so a load of a known length holds at most one block more
// than it did making its blocks itself, and only while the thread and the loader race for the last.

#include "AbstractTrack.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class TrackBlockPrefetcher
{
public:
    static constexpr int Ahead = 2;

    // expectedBlocks: the blocks the load will fill, 0 when its length is not known.
    TrackBlockPrefetcher(quint32 sampleRate, quint64 expectedBlocks);
    // Stops the thread and frees the blocks never taken.
    ~TrackBlockPrefetcher();
    TrackBlockPrefetcher(const TrackBlockPrefetcher&) = delete;
    TrackBlockPrefetcher& operator=(const TrackBlockPrefetcher&) = delete;

    // The next block to fill: one made ahead, or, when none is ready, one made at once.
    AbstractTrack::tBlock take();

private:
    void run();

    const quint32 m_sampleRate;
    const quint64 m_expected;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<AbstractTrack::tBlock> m_ready;
    quint64 m_made = 0; // by the thread and by `take`
    bool m_stop = false;
    std::thread m_thread;
};

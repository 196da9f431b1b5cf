#include "TrackBlockPrefetcher.h"

#include <new>

TrackBlockPrefetcher::TrackBlockPrefetcher(quint32 sampleRate, quint64 expectedBlocks)
    : m_sampleRate(sampleRate)
    , m_expected(expectedBlocks)
{
    m_thread = std::thread([this]() { run(); });
}

TrackBlockPrefetcher::~TrackBlockPrefetcher()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TrackBlockPrefetcher::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this]() { return m_stop || m_ready.size() < size_t(Ahead); });
        if (m_stop || (m_expected != 0 && m_made >= m_expected))
            break;
        lock.unlock();
        AbstractTrack::tBlock block;
        try {
            block = AbstractTrack::allocateBlockToFill(m_sampleRate);
        } catch (const std::bad_alloc&) {
            // The loader makes its blocks itself from now on, and meets the shortage there.
        }
        lock.lock();
        if (!block)
            break;
        m_ready.push_back(std::move(block));
        ++m_made;
        m_changed.notify_all();
    }
}

AbstractTrack::tBlock TrackBlockPrefetcher::take()
{
    AbstractTrack::tBlock block;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ready.empty()) {
            block = std::move(m_ready.front());
            m_ready.pop_front();
        } else {
            // Never waits for the thread, which a busy machine may not run soon; the block made
            // here counts against the announced number, so the thread makes one fewer.
            ++m_made;
        }
    }
    m_changed.notify_all();
    return block ? block : AbstractTrack::allocateBlockToFill(m_sampleRate);
}

/*
 * Simulates libgpiod with in-memory structures. Each chip holds one LineState per offset. Each
 * open of a chip adds a Handle to m_handles, and each line fetched through a handle gets a Line
 * keyed by offset inside that handle. A handle or line pointer counts only while its handle is
 * still in m_handles. Requests are recorded in the shared LineState, so every handle of a chip
 * sees the same busy flag, but only the Line that made the request may drive or read it. Injected
 * failures are looked up by chip name, offset and step.
 */
#include "SimGpio.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

SimGpio::SimGpio()
{
    addChip(QStringLiteral("gpiochip0"), 54);
}

SimGpio::~SimGpio()
{
    // Releases every line so that event pipes are closed; chipClose() may already have released
    // some, which the -1 descriptors make harmless.
    for (auto& chip : m_chips)
        for (LineState& line : chip.second->lines)
            release(line);
}

void SimGpio::addChip(const QString& name, int lineCount)
{
    auto chip = std::make_unique<Chip>();
    chip->name = name;
    // New lines start unrequested with both descriptors at -1, from LineState's defaults.
    chip->lines.resize(size_t(lineCount));
    m_chips[name] = std::move(chip);
}

void SimGpio::setFailure(const QString& chip, int offset, Step step, bool fail)
{
    // OpenChip failures are stored under offset -1, and fails() maps OpenChip the same way, so
    // setFailure("gpiochip0", 7, OpenChip) also matches an open with no offset.
    const std::pair<QString, int> key(chip, step == OpenChip ? -1 : offset);
    if (fail)
        m_failures[step].insert(key);
    else
        m_failures[step].remove(key);
}

void SimGpio::clearFailures()
{
    for (auto& set : m_failures)
        set.clear();
}

bool SimGpio::fails(const QString& chip, int offset, Step step) const
{
    return m_failures[step].contains(std::pair<QString, int>(chip, step == OpenChip ? -1 : offset));
}

bool SimGpio::injectEvent(const QString& chip, int offset, int eventType)
{
    LineState* line = state(chip, offset);
    // Only an edge-event request creates the pipe, so injecting into an input or output request
    // fails here.
    if (!line || line->writeFd < 0)
        return false;
    gpiod_line_event event {};
    // The event gets a monotonic timestamp, and its type is written unchecked, so a test can send
    // any value.
    clock_gettime(CLOCK_MONOTONIC, &event.ts);
    event.event_type = eventType;
    // A short or failed write, such as one into a full pipe, gives false.
    return ::write(line->writeFd, &event, sizeof event) == ssize_t(sizeof event);
}

bool SimGpio::isRequested(const QString& chip, int offset) const
{
    const LineState* line = state(chip, offset);
    return line && line->requested;
}

std::optional<SimGpio::LineRequest> SimGpio::request(const QString& chip, int offset) const
{
    const LineState* line = state(chip, offset);
    return line ? line->request : std::nullopt;
}

QList<int> SimGpio::levels(const QString& chip, int offset) const
{
    const LineState* line = state(chip, offset);
    return line ? line->levels : QList<int>();
}

int SimGpio::openHandles() const
{
    return int(m_handles.size());
}

SimGpio::LineState* SimGpio::state(const QString& chip, int offset)
{
    auto it = m_chips.find(chip);
    // Unknown chips and negative or out-of-range offsets give null, so the control queries answer
    // false, nothing or an empty list.
    if (it == m_chips.end() || offset < 0 || size_t(offset) >= it->second->lines.size())
        return nullptr;
    return &it->second->lines[size_t(offset)];
}

const SimGpio::LineState* SimGpio::state(const QString& chip, int offset) const
{
    return const_cast<SimGpio*>(this)->state(chip, offset);
}

void SimGpio::release(LineState& state)
{
    if (state.readFd >= 0)
        ::close(state.readFd);
    if (state.writeFd >= 0)
        ::close(state.writeFd);
    // The descriptors go back to -1 so that a second release, as in the destructor after
    // chipClose(), closes nothing twice. The request and levels are kept, so a test can inspect
    // them after the line is freed.
    state.readFd = state.writeFd = -1;
    state.requested = false;
    state.output = false;
}

SimGpio::Line* SimGpio::toLine(gpiod_line* line) const
{
    // Only pointers this class handed out are accepted; anything else is an invalid argument.
    for (const auto& handle : m_handles)
        for (const auto& entry : handle->lines)
            if (reinterpret_cast<gpiod_line*>(entry.second.get()) == line)
                return entry.second.get();
    return nullptr;
}

gpiod_chip* SimGpio::chipOpenByName(const char* name)
{
    const QString chipName = QString::fromLocal8Bit(name);
    auto it = m_chips.find(chipName);
    // An unknown name and an injected OpenChip failure both look like a missing device node.
    if (it == m_chips.end() || fails(chipName, -1, OpenChip)) {
        errno = ENOENT;
        return nullptr;
    }
    // Every open makes a new Handle, even for the same chip, so openHandles() counts opens rather
    // than chips.
    auto handle = std::make_unique<Handle>();
    handle->chip = it->second.get();
    m_handles.push_back(std::move(handle));
    return reinterpret_cast<gpiod_chip*>(m_handles.back().get());
}

void SimGpio::chipClose(gpiod_chip* chip)
{
    auto* handle = reinterpret_cast<Handle*>(chip);
    // An unknown pointer, including a handle that is already closed, is ignored.
    for (auto it = m_handles.begin(); it != m_handles.end(); ++it) {
        if (it->get() != handle)
            continue;
        // Only requests made through this handle are released; a line of the same chip requested
        // through another handle stays requested.
        for (auto& entry : handle->lines)
            if (entry.second->ownsRequest)
                release(handle->chip->lines[entry.first]);
        // Erasing the handle frees it and its Lines, so every gpiod_line handed out through it is
        // refused from then on.
        m_handles.erase(it);
        return;
    }
}

gpiod_line* SimGpio::chipGetLine(gpiod_chip* chip, unsigned int offset)
{
    auto* handle = reinterpret_cast<Handle*>(chip);
    bool known = false;
    // The handle is checked against the open handles before it is dereferenced, so a closed or
    // foreign pointer fails with EINVAL.
    for (const auto& candidate : m_handles)
        known = known || candidate.get() == handle;
    if (!known || offset >= handle->chip->lines.size() || fails(handle->chip->name, int(offset), GetLine)) {
        errno = EINVAL;
        return nullptr;
    }
    // Repeated calls for the same offset on one handle return the same Line.
    std::unique_ptr<Line>& line = handle->lines[offset];
    if (!line)
        line.reset(new Line { handle, offset });
    return reinterpret_cast<gpiod_line*>(line.get());
}

int SimGpio::lineRequest(gpiod_line* gpiodLine, const gpiod_line_request_config* config, int defaultValue)
{
    Line* line = toLine(gpiodLine);
    if (!line || !config) {
        errno = EINVAL;
        return -1;
    }
    const QString& chipName = line->handle->chip->name;
    LineState& state = line->handle->chip->lines[line->offset];
    // The busy flag lives in the shared LineState, so a second handle of the same chip gets EBUSY
    // for a line that is already requested.
    if (state.requested) {
        errno = EBUSY;
        return -1;
    }
    if (fails(chipName, int(line->offset), Request)) {
        errno = EIO;
        return -1;
    }
    const int type = config->request_type;
    const bool events = type == GPIOD_LINE_REQUEST_EVENT_FALLING_EDGE
        || type == GPIOD_LINE_REQUEST_EVENT_RISING_EDGE || type == GPIOD_LINE_REQUEST_EVENT_BOTH_EDGES;
    if (events) {
        int fds[2];
        // pipe2 sets errno itself; nothing is recorded yet, so the line stays free.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        // A non-blocking read end makes a read of an empty pipe return EAGAIN instead of waiting.
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        state.readFd = fds[0];
        state.writeFd = fds[1];
    }
    state.requested = true;
    // Every type other than output, edge types included, counts as input for lineSetValue().
    state.output = type == GPIOD_LINE_REQUEST_DIRECTION_OUTPUT;
    state.request = LineRequest { type, config->flags, defaultValue,
        QByteArray(config->consumer ? config->consumer : "") };
    // Levels restart with each request. An output's list starts with its default, stored as 0 or
    // 1, so a default of 5 records 1.
    state.levels.clear();
    if (state.output)
        state.levels.append(defaultValue ? 1 : 0);
    // Marks this Line as the owner; other Line objects for the same offset cannot set values or
    // read events.
    line->ownsRequest = true;
    return 0;
}

int SimGpio::lineRequestOutput(gpiod_line* line, const char* consumer, int defaultValue)
{
    // The shorthand builds a config with no flags and goes through lineRequest(), so busy checks
    // and recording are the same for both calls.
    const gpiod_line_request_config config { consumer, GPIOD_LINE_REQUEST_DIRECTION_OUTPUT, 0 };
    return lineRequest(line, &config, defaultValue);
}

int SimGpio::lineSetValue(gpiod_line* gpiodLine, int value)
{
    Line* line = toLine(gpiodLine);
    // EPERM unless this Line made the request and the request was for output.
    if (!line || !line->ownsRequest || !line->handle->chip->lines[line->offset].output) {
        errno = EPERM;
        return -1;
    }
    if (fails(line->handle->chip->name, int(line->offset), SetValue)) {
        errno = EIO;
        return -1;
    }
    // Any nonzero value is stored as 1.
    line->handle->chip->lines[line->offset].levels.append(value ? 1 : 0);
    return 0;
}

int SimGpio::lineEventGetFd(gpiod_line* gpiodLine)
{
    Line* line = toLine(gpiodLine);
    // An injected EventFd failure reports EPERM, like a line without an event request, not EIO.
    if (!line || !line->ownsRequest || line->handle->chip->lines[line->offset].readFd < 0
        || fails(line->handle->chip->name, int(line->offset), EventFd)) {
        errno = EPERM;
        return -1;
    }
    // The same descriptor comes back on each call; it stays owned here and is closed on release.
    return line->handle->chip->lines[line->offset].readFd;
}

int SimGpio::lineEventRead(gpiod_line* gpiodLine, gpiod_line_event* event)
{
    Line* line = toLine(gpiodLine);
    if (!line || !line->ownsRequest || line->handle->chip->lines[line->offset].readFd < 0) {
        errno = EPERM;
        return -1;
    }
    const LineState& state = line->handle->chip->lines[line->offset];
    // Consumed even when the read is made to fail, as a lost event would be on the device.
    gpiod_line_event record {};
    // When no event is queued, the non-blocking read fails and leaves its own errno, EAGAIN.
    if (::read(state.readFd, &record, sizeof record) != ssize_t(sizeof record))
        return -1;
    if (fails(line->handle->chip->name, int(line->offset), EventRead)) {
        errno = EIO;
        return -1;
    }
    *event = record;
    return 0;
}

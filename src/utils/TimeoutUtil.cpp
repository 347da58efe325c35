#include "utils/TimeoutUtil.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hd {

namespace {

/// Where the running pass stands, so that dropping entries during it does not make it skip or repeat one.
struct PassState {
    bool running = false;
    std::size_t position = 0;
};

PassState& passState()
{
    static PassState state;
    return state;
}

const TimeoutUtil*& activeHook()
{
    static const TimeoutUtil* hook = nullptr;
    return hook;
}

std::int32_t wholeFrames(double frames)
{
    if (!(frames > 0)) {
        return 0;
    }
    constexpr double LARGEST = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::fmin(frames, LARGEST)));
}

/// Marks the pass as running for its length, also when a call throws out of it (strict runs).
class PassGuard {
public:
    PassGuard() { passState() = {true, 0}; }
    ~PassGuard() { passState() = {}; }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;
};

} // namespace

TimeoutUtil::~TimeoutUtil()
{
    if (activeHook() == this) {
        activeHook() = nullptr;
    }
}

std::vector<TimeoutUtil::Entry>& TimeoutUtil::queue()
{
    static std::vector<Entry> entries;
    return entries;
}

void TimeoutUtil::timeout(double frames, pf::BoundCall<void()> handler)
{
    push(frames, handler.release(), nullptr);
}

void TimeoutUtil::push(double frames, Handler handler, const pf::Object* owner)
{
    queue().push_back({wholeFrames(frames), std::move(handler), owner});
}

void TimeoutUtil::clearQueue()
{
    queue().clear();
    passState().position = 0;
}

void TimeoutUtil::clearQueue(const pf::Object* owner)
{
    if (owner == nullptr) {
        return;
    }
    std::vector<Entry>& entries = queue();
    PassState& state = passState();
    std::size_t kept = 0;
    std::size_t droppedBeforeCursor = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].owner == owner) {
            if (state.running && index < state.position) {
                ++droppedBeforeCursor;
            }
            continue;
        }
        if (kept != index) {
            entries[kept] = std::move(entries[index]);
        }
        ++kept;
    }
    entries.resize(kept);
    state.position -= droppedBeforeCursor;
}

std::size_t TimeoutUtil::size()
{
    return queue().size();
}

void TimeoutUtil::pass()
{
    std::vector<Entry>& entries = queue();
    std::size_t steps = entries.size();
    if (steps == 0) {
        return;
    }
    PassGuard guard;
    std::size_t& position = passState().position;
    while (steps > 0 && position < entries.size()) {
        Entry& entry = entries[position];
        if (entry.duration <= 0 && entry.handler) {
            // The entry leaves before its call, so that a call that throws, or that drops its owner's calls, leaves
            // the queue in order. The call may queue more; they go to the end.
            Handler handler = std::move(entry.handler);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
            pf::runGuarded("frame queue", handler);
            continue;
        }
        if (entry.duration > 0) {
            --entry.duration;
        }
        ++position;
        --steps;
    }
}

void TimeoutUtil::init(pf::EventDispatcher& frameSource)
{
    if (activeHook() != nullptr) {
        throw std::logic_error("the frame queue already has its hook");
    }
    activeHook() = this;
    frameSource.addEventListener(pf::Event::ENTER_FRAME, this, &TimeoutUtil::onEnterFrame);
}

void TimeoutUtil::onEnterFrame()
{
    pass();
}

} // namespace hd

#pragma once
// Sequencer: runs the timed sequences of one scene, each owned by a component.

#include <cstdint>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Sequence.h"

namespace engine {

using SequenceId = std::uint64_t;

// Contract: main thread only. Sequences resume from Tick (after the frame's updates) or TickEndOfFrame.
// A stopped sequence never runs another step; its coroutine frame, with its locals, is destroyed at once,
// or right after its current step when it stops itself.
class Sequencer {
public:
    explicit Sequencer(const Clock& clock) : clock_(clock) {}
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    ~Sequencer();

    // Runs the sequence at once up to its first wait, as part of this call. The owner is only a key.
    SequenceId Start(const void* owner, Sequence sequence);
    void Stop(SequenceId id);
    void StopOwnedBy(const void* owner);

    void Tick();
    void TickEndOfFrame();

    bool IsRunning(SequenceId id) const;
    std::size_t CountOwnedBy(const void* owner) const;
    std::size_t Count() const;

private:
    struct Entry {
        SequenceId id;
        const void* owner;
        Sequence::Handle handle;  // null once the entry has ended
        bool running = false;
        bool stopRequested = false;
    };

    bool IsDue(const Entry& entry, bool endOfFrame) const;
    void Resume(std::size_t index);
    void End(Entry& entry);
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    SequenceId nextId_ = 1;
    int busy_ = 0;  // >0 while sequences run; entries are then only appended or marked, never moved
};

}  // namespace engine

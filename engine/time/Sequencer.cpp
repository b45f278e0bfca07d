/*
 * Runs coroutines step by step on the game's frames. Start stores a coroutine in entries_ and
 * resumes it up to its first wait; after that Tick and TickEndOfFrame ask IsDue about the live
 * entries and Resume those whose wait is over. Resume then arms the next wait or destroys the
 * finished coroutine. Ended entries keep a null handle until Compact erases them, which it does
 * only while busy_ is zero.
 */
#include "engine/time/Sequencer.h"

#include <algorithm>

#include "engine/io/Log.h"

namespace engine {
namespace {
void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Sequencer: a timed sequence stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("Sequencer: a timed sequence stopped on an exception");
    }
}
}  // namespace

Sequencer::~Sequencer() {
    for (auto& entry : entries_)
        if (entry.handle) entry.handle.destroy();
}

SequenceId Sequencer::Start(const void* owner, Sequence sequence) {
    const SequenceId id = nextId_++;
    entries_.push_back({id, owner, sequence.Release()});
    // A sequence that ends before its first wait leaves a null handle here. The queries skip such
    // an entry, and a later Compact erases it.
    Resume(entries_.size() - 1);
    return id;
}

void Sequencer::Stop(SequenceId id) {
    for (auto& entry : entries_)
        if (entry.id == id && entry.handle) End(entry);
    Compact();
}

void Sequencer::StopOwnedBy(const void* owner) {
    for (auto& entry : entries_)
        if (entry.owner == owner && entry.handle) End(entry);
    Compact();
}

void Sequencer::Tick() {
    ++busy_;
    const std::size_t count = entries_.size();  // sequences started during this tick wait for the next
    // By index, because a resumed step may call Start and the push_back can reallocate entries_.
    // Stopping a sequence during the loop erases nothing, so the indexes stay valid.
    for (std::size_t i = 0; i < count; ++i)
        if (entries_[i].handle && !entries_[i].stopRequested && IsDue(entries_[i], false)) Resume(i);
    --busy_;
    Compact();
}

void Sequencer::TickEndOfFrame() {
    ++busy_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (entries_[i].handle && !entries_[i].stopRequested && IsDue(entries_[i], true)) Resume(i);
    --busy_;
    Compact();
}

bool Sequencer::IsRunning(SequenceId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& entry) {
        return entry.id == id && entry.handle && !entry.stopRequested;
    });
}

std::size_t Sequencer::CountOwnedBy(const void* owner) const {
    return std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& entry) {
        return entry.owner == owner && entry.handle && !entry.stopRequested;
    });
}

std::size_t Sequencer::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& entry) { return entry.handle && !entry.stopRequested; });
}

bool Sequencer::IsDue(const Entry& entry, bool endOfFrame) const {
    const SequenceWait& wait = entry.handle.promise().wait;
    // No frame check here: an EndOfFrame wait begun during Tick is over in the same frame's
    // TickEndOfFrame.
    if (wait.kind == SequenceWait::Kind::EndOfFrame) return endOfFrame;
    // A wait armed in frame 7 is first looked at in frame 8, so WaitSeconds{0} cannot resume in
    // the frame it began.
    if (endOfFrame || clock_.FrameCount() <= wait.armedFrame) return false;
    switch (wait.kind) {
        case SequenceWait::Kind::Seconds: return clock_.Time() >= wait.deadline;
        case SequenceWait::Kind::NextFrame: return true;
        case SequenceWait::Kind::Until: return !wait.condition || wait.condition();
        case SequenceWait::Kind::EndOfFrame: break;
    }
    return false;
}

void Sequencer::Resume(std::size_t index) {
    ++busy_;
    const Sequence::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    handle.resume();  // may start or stop sequences, so entries_ is re-read below
    Entry& entry = entries_[index];
    entry.running = false;
    auto& promise = handle.promise();
    // The error lives in the promise, inside the coroutine frame, so it is logged before
    // destroy().
    if (promise.error) LogFailure(promise.error);
    if (entry.stopRequested || handle.done()) {
        handle.destroy();
        entry.handle = {};
    } else {
        promise.wait.armedFrame = clock_.FrameCount();
        // Counted from the time of this step, not from the previous deadline: if a 0.5 s wait
        // armed at 10.0 resumes at 10.8, the next 0.5 s wait is due at 11.3.
        promise.wait.deadline = clock_.Time() + promise.wait.seconds;
    }
    --busy_;
}

void Sequencer::End(Entry& entry) {
    if (entry.running) {
        entry.stopRequested = true;  // it is on the stack right now: destroyed when its step returns
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
}

void Sequencer::Compact() {
    if (busy_ > 0) return;
    std::erase_if(entries_, [](const Entry& entry) { return !entry.handle; });
}

}  // namespace engine

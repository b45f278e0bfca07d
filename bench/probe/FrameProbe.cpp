// frame_probe: loaded into a program with LD_PRELOAD by the start-up and frame benchmarks, so that the
// game and the reference program are measured the same way without either knowing it.
//
// Every SDL_RenderPresent, and every SIGUSR1, appends one record (see ProbeRecord.h) to the file named by
// TALLYFERN_PROBE_FILE: the wall clock after the present, the process's CPU time and the number of heap
// allocations made so far by any thread of the process (malloc, calloc, realloc, the aligned forms, and
// so operator new), and the engine's counters, which the game hands over through tallyfern_probe_counter.
// TALLYFERN_PROBE_WINDOW=WxH replaces the size of every window the program opens. Nothing here allocates:
// records go out with write(2).

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/probe/ProbeRecord.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::uint64_t> allocations{0};
using Reader = std::uint64_t (*)();  // engine::ProbeReader
std::atomic<Reader> readers[tallyfern_bench::kEngineCounters];
int recordFile = -1;
int windowWidth = 0;
int windowHeight = 0;

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Only loads and write(2): it also runs in the signal handler, on whichever thread the signal lands.
void WriteRecord(bool asked) {
    if (recordFile < 0) return;
    tallyfern_bench::ProbeRecord record{asked ? 1u : 0u,
                                        Nanoseconds(CLOCK_MONOTONIC),
                                        Nanoseconds(CLOCK_PROCESS_CPUTIME_ID),
                                        allocations.load(std::memory_order_relaxed),
                                        {}};
    for (int slot = 0; slot < tallyfern_bench::kEngineCounters; ++slot)
        if (const Reader read = readers[slot].load(std::memory_order_acquire)) record.counters[slot] = read();
    [[maybe_unused]] const ssize_t written = write(recordFile, &record, sizeof record);
}

// A program idling without presenting is measured between two records the benchmark asks for.
void OnRecordAsked(int) {
    const int savedErrno = errno;
    WriteRecord(true);
    errno = savedErrno;
}

__attribute__((constructor)) void Start() {
    if (const char* file = std::getenv("TALLYFERN_PROBE_FILE")) {
        recordFile = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct sigaction action {};
        action.sa_handler = OnRecordAsked;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
    }
    if (const char* size = std::getenv("TALLYFERN_PROBE_WINDOW"))
        std::sscanf(size, "%dx%d", &windowWidth, &windowHeight);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
    Count();
    return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* block = __libc_memalign(alignment, size);
    if (!block) return 12;  // ENOMEM
    *out = block;
    return 0;
}

struct SDL_Renderer;
struct SDL_Window;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto present = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    present(renderer);
    WriteRecord(false);
}

// The engine hands its counters over here (engine/render/ProbeHook.h).
void tallyfern_probe_counter(int slot, Reader read) {
    if (slot >= 0 && slot < tallyfern_bench::kEngineCounters)
        readers[slot].store(read, std::memory_order_release);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static const auto create =
        Next<SDL_Window* (*)(const char*, int, int, int, int, unsigned)>("SDL_CreateWindow");
    if (windowWidth > 0 && windowHeight > 0) {
        w = windowWidth;
        h = windowHeight;
    }
    return create(title, x, y, w, h, flags);
}

}  // extern "C"

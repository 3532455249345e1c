#include "platform/files/TempRegistry.h"

#include "platform/files/RunJournal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1};

struct Slot {
    std::atomic<char*> path{nullptr};
    std::atomic<bool> folder{false};
};

// A block of slots; blocks are added as needed and never freed, so that the handler can
// walk them whatever the program is doing.
struct Block {
    static constexpr int kSize = 256;
    Slot slots[kSize];
    std::atomic<Block*> next{nullptr};
};

Block firstBlock;
// The slots given back, taken again first, and the first slot never yet taken: a run marks
// every file it writes, so taking a slot must not walk the slots of the marks still held.
// The handler never takes the lock: it walks the blocks. Never destroyed, as the blocks are
// not: a mark may be forgotten while the program ends.
std::mutex slotsLock;
std::vector<Slot*>& freeSlots = *new std::vector<Slot*>;
Block* lastBlock = &firstBlock;
int usedInLast = 0;

Slot* takeSlot(char* path, bool folder) {
    std::lock_guard<std::mutex> lock(slotsLock);
    Slot* slot = nullptr;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (usedInLast == Block::kSize) {
            Block* next = new Block;
            lastBlock->next.store(next);
            lastBlock = next;
            usedInLast = 0;
        }
        slot = &lastBlock->slots[usedInLast++];
    }
    slot->folder.store(folder);
    slot->path.store(path);
    return slot;
}

void releaseSlot(void* taken) {
    if (!taken) return;
    Slot* slot = static_cast<Slot*>(taken);
    char* path = slot->path.exchange(nullptr);
    std::free(path);
    std::lock_guard<std::mutex> lock(slotsLock);
    freeSlots.push_back(slot);
}

// Only unlink and rmdir from here on: the handler calls it.
void removeMarked() {
    for (Block* block = &firstBlock; block; block = block->next.load())
        for (Slot& slot : block->slots) {
            const char* path = slot.path.load();
            if (path && !slot.folder.load()) ::unlink(path);
        }
    // Folders inside folders: each pass removes the innermost that are empty by then.
    for (int pass = 0; pass < 64; ++pass) {
        bool removed = false;
        for (Block* block = &firstBlock; block; block = block->next.load())
            for (Slot& slot : block->slots) {
                char* path = slot.path.load();
                if (!path || !slot.folder.load()) continue;
                if (::rmdir(path) == 0) {
                    removed = true;
                    // Taken out of the list (the string stays: nothing may be freed here).
                    slot.path.store(nullptr);
                }
            }
        if (!removed) break;
    }
}

void onSignal(int signal) {
    const int saved = errno;
    removeMarked();
    // The handler was reset to the default on entry (SA_RESETHAND): raised again, the signal
    // ends the program with its own status as soon as this handler returns.
    ::raise(signal);
    errno = saved;
}

sigset_t heldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    return set;
}

}  // namespace

void zynRemoveTempsOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int s : kSignals) {
            struct sigaction was {};
            if (::sigaction(s, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = onSignal;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            for (int other : kSignals) sigaddset(&action.sa_mask, other);
            ::sigaction(s, &action, nullptr);
        }
    });
}

ZynTempMark::ZynTempMark(const std::string& path, bool folder) {
    if (path.empty()) return;
    char* copy = ::strdup(path.c_str());
    if (copy) slot_ = takeSlot(copy, folder);
}

ZynTempMark::~ZynTempMark() { forget(); }

ZynTempMark::ZynTempMark(ZynTempMark&& other) noexcept : slot_(other.slot_) { other.slot_ = nullptr; }

ZynTempMark& ZynTempMark::operator=(ZynTempMark&& other) noexcept {
    if (this != &other) {
        forget();
        slot_ = other.slot_;
        other.slot_ = nullptr;
    }
    return *this;
}

void ZynTempMark::forget() {
    releaseSlot(slot_);
    slot_ = nullptr;
}

ZynSignalHold::ZynSignalHold() {
    const sigset_t held = heldSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

ZynSignalHold::~ZynSignalHold() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int zynHeldSignalPending() {
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) != 0) return 0;
    for (int s : kSignals)
        if (sigismember(&pending, s) == 1) return s;
    return 0;
}

const char* zynHeldSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGUSR1: return "SIGUSR1";
    default: return "a signal";
    }
}

namespace {

// The temporary names' randomness: xorshift64* seeded once a thread from the system's
// randomness (the clock, the process and the stack where that cannot be had). A name need
// not be secret, only not to be guessed ahead and unlikely to be taken; one taken is tried
// again, for the file is made only where no file is. A generator of the standard library
// would cost more to seed than the whole save of a small page.
std::uint64_t nextRandom() {
    thread_local std::uint64_t state = [] {
        std::uint64_t seed = 0;
        if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed)) {
            seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (std::uint64_t(::getpid()) << 32) ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(&seed));
        }
        return seed ? seed : 0x9E3779B97F4A7C15ull;  // never zero, which xorshift keeps
    }();
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

}  // namespace

std::string zynMakeBeside(const std::string& target, const char* tag,
                          const std::function<int(const std::string&)>& make, ZynTempMark& mark) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::uint64_t kLetters = sizeof(letters) - 1;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "" : target.substr(0, slash);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string path = folder + "/." + tag + "-";
        // Six letters of one draw, ten bits each, scaled to the 62 letters.
        const std::uint64_t draw = nextRandom();
        for (int i = 0; i < 6; ++i) path += letters[((draw >> (10 * i)) & 0x3FF) * kLetters >> 10];
        // Made and marked under one hold: a signal in between would leave it unmarked.
        ZynSignalHold hold;
        // Named in the run's journal first: a kill in between leaves nothing unnamed.
        ZynRunJournal::noteFile(path, target);
        error = make(path);
        if (error == 0) {
            mark = ZynTempMark(path);
            return path;
        }
    }
    errno = error;
    return {};
}

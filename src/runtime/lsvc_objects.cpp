/*
 * Builds the name tables and the queue shapes from the lists in lsvc_objects.h, at compile time.
 * Each make function starts from blankTable and writes every name at its id; the get functions
 * then check an id against the table size before reading. The tables never change, so look-ups
 * need no lock.
 */
#include "runtime/lsvc_objects.h"

// The extern declarations in the header give these constants external linkage; const alone would
// keep them private to this file.
const U32 ntmrs = LSVC_NTMRS;
const U32 nres = LSVC_NRES;
const U32 nsemas = LSVC_NSEMAS;
const U32 nmboxes = LSVC_NMBOXES;
const U32 ntasks = LSVC_NTASKS;
const U32 nqueues = LSVC_NQUEUES;
const U32 nmaps = 0;
const U32 dnmaps = LSVC_DNMAPS;

TASK_PARAM SpareTaskParams[LSVC_NSPARETASKS];

// Rows land by position, so queue 1 is at index 0. One row more than LSVC_NQUEUES does not
// compile; one fewer leaves a row of zeros.
const QUEUE_PARAM QueueParams[LSVC_NQUEUES] = {
#define LSVC_X(id, name, width, depth) {width, depth},
    LSVC_QUEUES(LSVC_X)
#undef LSVC_X
};

namespace {

template <size_t N>
struct NameTable {
    const char* v[N];
};

// Index 0 is the empty name; an id the lists leave out keeps it too.
template <size_t N>
constexpr NameTable<N> blankTable() {
    NameTable<N> t{};
    for (auto& p : t.v) p = "";
    return t;
}

constexpr auto makeTasks() {
    // Two places more than there are tasks: index 0 and MAINTHREAD at 74.
    auto t = blankTable<LSVC_NTASKS + 2>();
#define LSVC_X(id, name) t.v[id] = #name;
    LSVC_TASKS(LSVC_X)
#undef LSVC_X
    t.v[MAINTHREAD] = "MAINTHREAD";
    return t;
}

constexpr auto makeMailboxes() {
    auto t = blankTable<LSVC_NMBOXES + 1>();
#define LSVC_X(id, name) t.v[id] = #name;
    LSVC_MAILBOXES(LSVC_X)
#undef LSVC_X
    return t;
}

constexpr auto makeMutexes() {
    auto t = blankTable<LSVC_NRES + 1>();
#define LSVC_X(id, name) t.v[id] = #name;
    LSVC_MUTEXES(LSVC_X)
#undef LSVC_X
    return t;
}

constexpr auto makeSemaphores() {
    auto t = blankTable<LSVC_NSEMAS + 1>();
#define LSVC_X(id, name) t.v[id] = #name;
    LSVC_SEMAPHORES(LSVC_X)
#undef LSVC_X
    return t;
}

constexpr auto makeQueues() {
    auto t = blankTable<LSVC_NQUEUES + 1>();
#define LSVC_X(id, name, width, depth) t.v[id] = #name;
    LSVC_QUEUES(LSVC_X)
#undef LSVC_X
    return t;
}

constexpr auto str_tasks = makeTasks();
constexpr auto str_mailboxes = makeMailboxes();
constexpr auto str_mutexes = makeMutexes();
constexpr auto str_semaphores = makeSemaphores();
constexpr auto str_queues = makeQueues();
constexpr const char* str_memblocks[1] = {""};

const char* const kInvalid = "INVALID";

}  // namespace

const char* get_task_name(U32 id) {
    return id < LSVC_NTASKS + 2 ? str_tasks.v[id] : kInvalid;
}
const char* get_mailbox_name(U32 id) {
    return id < LSVC_NMBOXES + 1 ? str_mailboxes.v[id] : kInvalid;
}
const char* get_mutex_name(U32 id) {
    return id < LSVC_NRES + 1 ? str_mutexes.v[id] : kInvalid;
}
const char* get_queue_name(U32 id) {
    return id < LSVC_NQUEUES + 1 ? str_queues.v[id] : kInvalid;
}

const char* get_semaphore_name(U32 id) {
    if (id < LSVC_NSEMAS + 1) return str_semaphores.v[id];
    // This is 4294967295 read as signed, far past the table, so the range test above has already
    // let it through.
    if ((S32)id == -1) return "RC_TIMEOUT";
    return kInvalid;
}

const char* get_memory_name(U32 id) {
    return id == 0 ? str_memblocks[0] : kInvalid;
}

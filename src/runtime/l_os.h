#pragma once
// Small helpers over the platform's thread primitives, shared by the runtime's objects.

#include <errno.h>
#include <pthread.h>
#include <stddef.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define L_OS_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define L_OS_THREAD_SANITIZER 1
#endif

// Task and helper-thread stacks never go below this: frames on a 64-bit machine, and under the
// sanitizers, are far larger than on the unit (ThreadSanitizer needs about 900 KB).
#if defined(L_OS_THREAD_SANITIZER)
constexpr size_t L_OS_STACK_FLOOR = 2 * 1024 * 1024;
#elif defined(__SANITIZE_ADDRESS__)
constexpr size_t L_OS_STACK_FLOOR = 1024 * 1024;
#else
constexpr size_t L_OS_STACK_FLOOR = 256 * 1024;
#endif

inline void L_OS_vInitRecursiveMutex(pthread_mutex_t* m) {
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(m, &ma);
    pthread_mutexattr_destroy(&ma);
}

// A condition whose timed waits take deadlines on the monotonic clock.
inline void L_OS_vInitMonotonicCond(pthread_condattr_t* attr, pthread_cond_t* cond) {
    pthread_condattr_init(attr);
    pthread_condattr_setclock(attr, CLOCK_MONOTONIC);
    pthread_cond_init(cond, attr);
}

// Lock state for the state dump, read without waiting.
inline int L_OS_iIsLocked(pthread_mutex_t* m) {
    if (pthread_mutex_trylock(m) == EBUSY) return 1;
    pthread_mutex_unlock(m);
    return 0;
}

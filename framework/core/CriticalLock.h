// The framework's one locking primitive: a recursive lock (the thread that holds it may enter
// again), and the scope that holds it. Which data a lock guards is said where the lock lives.
#pragma once

#include <mutex>

namespace Quor {

class CriticalLock {
public:
    CriticalLock() = default;
    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

class LockScope {
public:
    explicit LockScope(CriticalLock& lock) : lock_(lock) { lock_.Enter(); }
    ~LockScope() { lock_.Leave(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    CriticalLock& lock_;
};

}  // namespace Quor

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

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    bool TryEnter() { return mMutex.try_lock(); }

private:
    std::recursive_mutex mMutex;
};

class LockScope {
public:
    explicit LockScope(CriticalLock& lock) : mLock(lock) { mLock.Enter(); }
    ~LockScope() { mLock.Leave(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    CriticalLock& mLock;
};

}  // namespace Quor

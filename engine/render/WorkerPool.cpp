/*
 * Parks worker threads on a condition variable and wakes them for each run, with the calling
 * thread doing the same job beside them. A generation counter marks a new job, and a pending count
 * tells the caller when the last worker has left it.
 */
#include "engine/render/WorkerPool.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 1; i < threads; ++i) _threads.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void WorkerPool::loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        const std::function<void()>* job = _job;
        lock.unlock();
        (*job)();
        lock.lock();
        if (--_pending == 0) _done.notify_one();
    }
}

void WorkerPool::run(const std::function<void()>& job) {
    if (_threads.empty()) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only the address is kept: the wait at the end of run() keeps the caller's job alive
        // until no worker uses it.
        _job = &job;
        _pending = int(_threads.size());
        ++_generation;
    }
    _wake.notify_all();
    job();
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _pending == 0; });
    _job = nullptr;
}

}  // namespace engine

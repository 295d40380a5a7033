// A few threads kept for the life of a renderer that run one job together
// (each takes its share through the job's own work counter) and hand control
// back when all are done, so a frame pays no thread start-up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // `threads` in all, the calling thread included.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs `job` on every thread at once and returns when each has finished it.
    void run(const std::function<void()>& job);
    int size() const { return int(_threads.size()) + 1; }

private:
    void loop();

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const std::function<void()>* _job = nullptr;
    uint64_t _generation = 0;
    int _pending = 0;
    bool _stop = false;
};

}  // namespace engine

// The threads that share the host's heavy work: building the spatial index and
// painting a picture. Made once and kept, so that each keeps its faces and glyph
// caches from one job to the next. A job runs f(0) on the caller and f(1) ...
// f(n - 1) on the pool's threads, and returns when all have returned; what any
// of them throws comes back to the caller, the first one met, once all are done.
// A job asked for from inside another (or while another thread's job runs)
// runs whole on its caller, one share after the other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class WorkerPool {
public:
    // The program's one pool: up to eight threads counting the caller's.
    static WorkerPool& shared();

    explicit WorkerPool(std::size_t helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Shares a job can run at once, the caller's among them.
    std::size_t size() const { return helpers_ + 1; }
    // f(k) for k in 0..n; n may exceed size(): the rest run on the caller.
    void run(std::size_t n, const std::function<void(std::size_t)>& f);
    // The threads end; a later job starts them again.
    void stop();

private:
    void forking();
    void forked(bool child);
    void start();
    void serve(std::size_t k, std::uint64_t seen);

    const std::size_t helpers_;
    std::mutex busy_; // held by the caller of the running job
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t shares_ = 0; // of the running job
    std::size_t left_ = 0;   // helpers still at it
    std::uint64_t round_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
};

// f(i) for i in 0..n, shared among the pool's threads in runs of consecutive
// values when n reaches `enough`; on the caller alone otherwise.
void parallelFor(std::size_t n, const std::function<void(std::size_t)>& f,
                 std::size_t enough = 20000);

} // namespace host

#include "platform/host/worker_pool.h"

#include <QCoreApplication>

#include <pthread.h>

#include <algorithm>
#include <new>

namespace host {

namespace {

thread_local bool inJob = false; // this thread runs a share of a job

} // namespace

WorkerPool& WorkerPool::shared() {
    // Never destroyed: a job may come from a static's destructor. The threads
    // end with the application object, before the fonts they hold go.
    static WorkerPool* pool = [] {
        auto* p =
            new WorkerPool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) - 1);
        if (QCoreApplication::instance()) qAddPostRoutine([] { shared().stop(); });
        // A child process has none of the threads: no job is under way when it
        // is made, and its first job starts threads of its own.
        ::pthread_atfork([] { shared().forking(); }, [] { shared().forked(false); },
                         [] { shared().forked(true); });
        return p;
    }();
    return *pool;
}

void WorkerPool::forking() {
    busy_.lock();
    m_.lock();
}

void WorkerPool::forked(bool child) {
    if (child) {
        // Threads that do not exist in this process: neither joined nor ended,
        // and the waits they were counted in made anew over the old ones.
        new std::vector<std::thread>(std::move(threads_));
        threads_.clear();
        new (&wake_) std::condition_variable;
        new (&done_) std::condition_variable;
        job_ = nullptr;
        left_ = 0;
    }
    m_.unlock();
    busy_.unlock();
}

WorkerPool::WorkerPool(std::size_t helpers) : helpers_(helpers) {}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::start() {
    stop_ = false;
    // Jobs before these threads (in another process, before a fork) are not theirs.
    const std::uint64_t seen = round_;
    for (std::size_t k = 1; k <= helpers_; ++k)
        threads_.emplace_back([this, k, seen] { serve(k, seen); });
}

void WorkerPool::stop() {
    const std::lock_guard job(busy_);
    {
        const std::lock_guard g(m_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
    threads_.clear();
}

void WorkerPool::run(std::size_t n, const std::function<void(std::size_t)>& f) {
    if (n == 0) return;
    std::unique_lock job(busy_, std::defer_lock);
    if (n == 1 || helpers_ == 0 || inJob || !job.try_lock()) {
        for (std::size_t k = 0; k < n; ++k)
            f(k);
        return;
    }
    if (threads_.empty()) start();
    const std::size_t helped = std::min(n, size()) - 1;
    {
        const std::lock_guard g(m_);
        job_ = &f;
        shares_ = helped + 1;
        left_ = helpers_;
        failure_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    std::exception_ptr mine;
    inJob = true;
    try {
        f(0);
        // Shares beyond the threads run here.
        for (std::size_t k = helped + 1; k < n; ++k)
            f(k);
    } catch (...) {
        mine = std::current_exception();
    }
    inJob = false;
    std::unique_lock l(m_);
    done_.wait(l, [&] { return left_ == 0; });
    job_ = nullptr;
    std::exception_ptr failure = mine ? mine : failure_;
    failure_ = nullptr;
    l.unlock();
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::serve(std::size_t k, std::uint64_t seen) {
    std::unique_lock l(m_);
    for (;;) {
        wake_.wait(l, [&] { return stop_ || round_ != seen; });
        if (stop_) return;
        seen = round_;
        const auto* job = job_;
        const bool mine = k < shares_;
        l.unlock();
        std::exception_ptr failure;
        if (mine) {
            inJob = true;
            try {
                (*job)(k);
            } catch (...) {
                failure = std::current_exception();
            }
            inJob = false;
        }
        l.lock();
        if (failure && !failure_) failure_ = failure;
        if (--left_ == 0) done_.notify_one();
    }
}

void parallelFor(std::size_t n, const std::function<void(std::size_t)>& f, std::size_t enough) {
    WorkerPool& pool = WorkerPool::shared();
    const std::size_t shares = n < enough ? 1 : std::min<std::size_t>(pool.size(), 4);
    const std::size_t chunk = (n + shares - 1) / std::max<std::size_t>(shares, 1);
    pool.run(shares, [&](std::size_t t) {
        for (std::size_t i = t * chunk; i < std::min(n, (t + 1) * chunk); ++i)
            f(i);
    });
}

} // namespace host

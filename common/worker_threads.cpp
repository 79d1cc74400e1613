#include "worker_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

size_t run_jobs(size_t jobs, size_t threads, const std::function<void(size_t job, size_t thread)>& job)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto work = [&](size_t thread) {
        while (!stopped.load(std::memory_order_relaxed)) {
            const size_t j = next.fetch_add(1);
            if (j >= jobs)
                return;
            try {
                job(j, thread);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failure_lock);
                if (!failure)
                    failure = std::current_exception();
                stopped = true;
            }
        }
    };
    const size_t wanted = std::max<size_t>(1, std::min(threads, jobs));
    std::vector<std::thread> started;
    started.reserve(wanted - 1);
    for (size_t t = 1; t < wanted; ++t) {
        try {
            started.emplace_back(work, t);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the jobs
        } catch (const std::bad_alloc&) {
            break;  // nor the memory to start one: the same
        }
    }
    work(0);
    for (std::thread& t : started)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return started.size() + 1;
}

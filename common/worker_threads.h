// Work shared out to a few threads of the standard library for as long as one call
// lasts: no thread outlives the call, and none waits by spinning.
#pragma once

#include <cstddef>
#include <functional>

// Calls job(j, thread) once for every j below `jobs`, on at most `threads` threads, the
// calling thread among them (as thread 0); each thread takes the next job nobody has
// taken, so a slow job does not hold up the others. Returns once every thread has
// ended, with the count of threads that took part: fewer than asked when the system
// starts no more, the ones running then sharing all the jobs. Once a job has thrown,
// the jobs not yet begun are left, and its exception is thrown again here.
size_t run_jobs(size_t jobs, size_t threads, const std::function<void(size_t job, size_t thread)>& job);

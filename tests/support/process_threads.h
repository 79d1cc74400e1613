// The threads of this process as the system counts them, for holding code that starts
// threads to leave none behind.
#pragma once

#include <cstddef>

// The count of this process's threads, 0 when the system cannot say.
size_t process_threads();

// The count once it holds still (three counts 10 ms apart agree, for at most 2 s): a
// thread that has been joined can still be listed for a moment while the system ends
// it.
size_t settled_process_threads();

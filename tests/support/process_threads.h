// The threads of this process as the system counts them, for holding code that starts
// threads to leave none behind.
#pragma once

#include <cstddef>

// The count of this process's threads, 0 when the system cannot say.
size_t process_threads();

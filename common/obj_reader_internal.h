// What the OBJ reader lets its tests and fuzz targets see and set: the amounts it
// reads at a time, counters of the work it does, and a call at each refill. Not for
// the viewer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace obj_reader_internal {

// Bytes of the buffer's first read and of its largest regular read, the stretch of the
// file the quick reading wants in memory ahead of it, and the size from which a regular
// file's arrays are sized from samples of it (a smaller one is read in a few blocks and
// its arrays grow as they fill). `estimate_share` scales that sampled estimate, so
// that a test can make it fall short. The tests and fuzz targets make the sizes small
// so that short inputs cross every boundary.
//
// A regular file of `parallel_from` bytes or more is read in ranges by several threads:
// `threads` of them (0: as many as SPOTSCENE_READ_THREADS or the machine gives), each
// range `range_bytes` long (0: the reader's choice). Ranges set here are read so even
// on one thread, so that a test can split a few kilobytes into many ranges. (4 MiB:
// measured on 15 threads, a file of 2 MB was read as fast in ranges as on one thread,
// one of 3.7 MB a fifth faster, 7.6 MB 1.6 times and 15 MB twice as fast.)
struct Sizes {
    size_t first_read = size_t(1) << 16;
    size_t largest_read = size_t(1) << 20;
    size_t ahead = 4096;
    size_t smallest_sampled = size_t(1) << 20;
    double estimate_share = 1.0;
    uint64_t parallel_from = uint64_t(4) << 20;
    uint64_t range_bytes = 0;
    size_t threads = 0;
};
extern Sizes sizes;

// Work of the reading since the counters were last zeroed.
struct StreamCounters {
    uint64_t growths = 0;         // times the buffer was made larger
    uint64_t bytes_moved = 0;     // bytes copied to keep a word in one piece
    uint64_t reads = 0;           // reads of the file (refills of the buffer)
    uint64_t advice = 0;          // calls to the system about the arrays' pages
    uint64_t corner_growths = 0;  // times the corner arrays were moved to larger room
    uint64_t corner_bytes_peak = 0;  // most bytes the corner arrays held at once, growths included
    uint64_t ranges = 0;             // ranges of a file read in parallel
    uint64_t ranges_read_again = 0;  // of those, read again in order from where the one before ended
    uint64_t rooms_made_anew = 0;    // readings in ranges whose corners' room, from the estimate, fell short
    uint64_t threads = 0;            // most threads that read one file at once, the calling one included
};
extern StreamCounters stream_counters;

// Seconds that the last reading in ranges spent in each of its steps (obj_reader.cpp,
// the section on ranges), for the benchmarks to say where the time goes.
struct RangeTimes {
    double starts = 0;      // finding where the ranges begin (the calling thread)
    double ranges = 0;      // the ranges' first readings (all threads)
    double together = 0;    // putting them together in file order, ranges read again included
    double records = 0;     // the records copied into the file's arrays (all threads)
    double room = 0;        // the corner arrays made: their pages touched (all threads), then zeroed
    double corners = 0;     // the faces read again and their corners written (all threads)
    double hand_over = 0;   // the corners handed to the caller's arrays
};
extern RangeTimes range_times;

// Called after each read of the file with the count of reads so far, on the thread
// that read (each count comes once); a test uses it to change the file while it is read.
extern void (*after_read)(uint64_t reads);

}  // namespace obj_reader_internal

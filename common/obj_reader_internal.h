// What the OBJ reader lets its tests and fuzz targets see and set: the amounts it
// reads at a time and counters of the work its stream buffer does. Not for the viewer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace obj_reader_internal {

// Bytes of the stream buffer's first read and of its largest regular read, the
// stretch of the file the quick reading wants in memory ahead of it (on a mapped
// file: the tail it leaves to a padded copy), and the size from which a regular file
// is mapped (a smaller one is read in a few blocks: mapping it saves nothing). The
// tests and fuzz targets make them small so that short inputs cross every boundary.
struct Sizes {
    size_t first_read = size_t(1) << 16;
    size_t largest_read = size_t(1) << 22;
    size_t ahead = 4096;
    size_t smallest_mapped = size_t(1) << 20;
};
extern Sizes sizes;

// Work of the stream buffer since the counters were last zeroed.
struct StreamCounters {
    uint64_t growths = 0;      // times the buffer was made larger
    uint64_t bytes_moved = 0;  // bytes copied to keep a word in one piece
};
extern StreamCounters stream_counters;

}  // namespace obj_reader_internal

// The OBJ reader's sizes of reading for one fuzz input, chosen from its length so that
// the corpus and the fuzzer cross every boundary: every file's arrays sized from
// samples; inputs of odd length read with small sizes; every third an estimate that
// falls short, so that the corners grow; and half of them, a file read by path, cut
// into ranges of 1 to 61 bytes on 1 to 8 threads.
#pragma once

#include <cstddef>

#include "obj_reader_internal.h"

inline void choose_reading_sizes(size_t input_size)
{
    obj_reader_internal::sizes = obj_reader_internal::Sizes{};
    obj_reader_internal::sizes.smallest_sampled = 0;
    if (input_size % 2 == 1)
        obj_reader_internal::sizes = {16, 64, 32, 0};
    if (input_size % 3 == 0)
        obj_reader_internal::sizes.estimate_share = 0.0;
    if (input_size % 4 >= 2) {
        obj_reader_internal::sizes.parallel_from = 0;
        obj_reader_internal::sizes.range_bytes = 1 + input_size / 4 % 61;
        obj_reader_internal::sizes.threads = 1 + input_size / 8 % 8;
    }
}

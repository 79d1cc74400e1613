// The OBJ reader's sizes of reading, counters and call at each read
// (obj_reader_internal.h), set for one test and put back after it.
#pragma once

#include "obj_reader_internal.h"

struct ReaderSeam {
    const obj_reader_internal::Sizes saved = obj_reader_internal::sizes;
    explicit ReaderSeam(const obj_reader_internal::Sizes& sizes)
    {
        obj_reader_internal::sizes = sizes;
        obj_reader_internal::stream_counters = {};
    }
    ~ReaderSeam()
    {
        obj_reader_internal::sizes = saved;
        obj_reader_internal::after_read = nullptr;
    }
    ReaderSeam(const ReaderSeam&) = delete;
    ReaderSeam& operator=(const ReaderSeam&) = delete;
};

// The readings of the differential inputs (differential_inputs.h) as the fixture
// tests/fixtures/scan_readings.txt records them: glibc's scan functions' readings,
// recorded once on Linux, the reference the reader is held to on every system (the C
// libraries of macOS and Windows read some numbers otherwise).
//
// Each input is read twice: "file", by path, into arrays that already hold one
// placeholder element, and "stream", from a stream that no reader maps (inputs of at
// least one byte). A reading is kept as its result, the corners in its arrays, a digest
// of the three arrays' bits and its messages with the input's path written as <path>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "differential_inputs.h"
#include "obj_reading.h"

struct RecordedReading {
    bool ok = false;
    size_t corners = 0;
    uint64_t digest = 0;
    std::string messages;
};

bool operator==(const RecordedReading& a, const RecordedReading& b);

// By "NAME KIND", KIND being file or stream.
using RecordedReadings = std::map<std::string, RecordedReading>;

// What `reader` and `stream_reader` read from every input.
RecordedReadings readings_of(const std::vector<DifferentialInput>& inputs, ObjReader reader,
                             ObjStreamReader stream_reader);

// The fixture's text: one tab-separated line per reading (comment lines start with #).
std::string format_readings(const RecordedReadings& readings);
// Lines that do not parse are left out, so that they show as missing readings.
RecordedReadings parse_readings(const std::string& text);

// Empty when `got` has exactly the readings `expected` has; otherwise a line for each
// reading missing, extra or different.
std::string differences(const RecordedReadings& got, const RecordedReadings& expected);

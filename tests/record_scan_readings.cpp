// Writes fixtures/scan_readings.txt: glibc's scan functions' readings of the
// differential inputs, the reference the reader is held to on every system.
// usage: record_scan_readings CORPUS_DIR OUT    (make scan-readings)
#include <cstdio>
#include <string>

#include "differential_inputs.h"
#include "reference_obj_reader.h"
#include "scan_readings.h"
#include "whole_file.h"

int main(int argc, char** argv)
{
#ifndef __GLIBC__
    (void)argc;
    (void)argv;
    std::fprintf(
        stderr,
        "record_scan_readings: the recording is glibc's reading; run it on a system whose C library is glibc\n");
    return 1;
#else
    if (argc != 3) {
        std::fprintf(stderr, "usage: record_scan_readings CORPUS_DIR OUT\n");
        return 2;
    }
    const RecordedReadings readings = readings_of(differential_inputs(argv[1]), scanOBJ, scanOBJStream);
    const std::string text =
        "# glibc's scan functions' readings of the inputs of tests/support/differential_inputs.cpp, written by\n"
        "# `make scan-readings`: NAME, KIND (file or stream), OK, CORNERS, DIGEST of the arrays, MESSAGES.\n" +
        format_readings(readings);
    const std::string out = argv[2];
    std::string error;
    if (!write_whole_file(out, text, error)) {
        std::fprintf(stderr, "record_scan_readings: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %zu readings to %s\n", readings.size(), out.c_str());
    return 0;
#endif
}

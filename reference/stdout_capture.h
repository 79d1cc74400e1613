// Standard output redirected by file descriptor for as long as a capture lives: what
// printf, std::cout or a child's inherited descriptor writes lands in the capture, and
// the descriptor and stream are restored however the scope is left.
#pragma once

#include <cstdio>
#include <string>

#include "null_device.h"
#include "temp_stream.h"

#ifdef _WIN32
#include <io.h>
#define SPOTSCENE_DUP _dup
#define SPOTSCENE_DUP2 _dup2
#define SPOTSCENE_CLOSE _close
#define SPOTSCENE_FILENO _fileno
#else
#include <unistd.h>
#define SPOTSCENE_DUP dup
#define SPOTSCENE_DUP2 dup2
#define SPOTSCENE_CLOSE close
#define SPOTSCENE_FILENO fileno
#endif

class StdoutCapture {
public:
    enum class Keep { Text, Nothing };

    // Keep::Text collects the output for text(); Keep::Nothing throws it away.
    explicit StdoutCapture(Keep keep = Keep::Text)
        : sink_(keep == Keep::Text ? open_temp_stream() : std::fopen(kNullDevice, "w"))
    {
        std::fflush(stdout);
        saved_ = SPOTSCENE_DUP(SPOTSCENE_FILENO(stdout));
        if (sink_)
            SPOTSCENE_DUP2(SPOTSCENE_FILENO(sink_), SPOTSCENE_FILENO(stdout));
    }

    ~StdoutCapture()
    {
        std::fflush(stdout);
        SPOTSCENE_DUP2(saved_, SPOTSCENE_FILENO(stdout));
        SPOTSCENE_CLOSE(saved_);
        if (sink_)
            std::fclose(sink_);
    }

    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the capture began.
    std::string text() const
    {
        std::fflush(stdout);
        std::string all;
        if (!sink_)
            return all;
        std::rewind(sink_);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, sink_)) > 0;)
            all.append(chunk, n);
        std::fseek(sink_, 0, SEEK_END);
        return all;
    }

private:
    std::FILE* sink_;
    int saved_ = -1;
};

#undef SPOTSCENE_DUP
#undef SPOTSCENE_DUP2
#undef SPOTSCENE_CLOSE
#undef SPOTSCENE_FILENO

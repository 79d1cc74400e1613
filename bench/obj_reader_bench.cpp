// Throughput of the three OBJ readers on the meshes named on the command line:
//   obj_reader_bench MESH.obj... [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "readers.h"

namespace {

long file_size(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

void read_mesh(benchmark::State& state, const std::string& reader, const std::string& path)
{
    size_t corners = 0;
    for (auto _ : state) {
        Corners out;
        if (!read_with(reader, path.c_str(), out)) {
            state.SkipWithError("the reader refused the mesh");
            return;
        }
        corners = out.positions.size();
        benchmark::DoNotOptimize(out.positions.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file_size(path.c_str()));
    state.counters["Mtri/s"] = benchmark::Counter(static_cast<double>(corners / 3) / 1e6 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        for (const char* reader : {"ours", "tinyobj", "scan"})
            benchmark::RegisterBenchmark((std::string(reader) + "/" + argv[i]).c_str(), read_mesh, reader,
                                         std::string(argv[i]))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

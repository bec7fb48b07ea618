// GIFTI surface import: the order-7 icosphere from a GZipBase64Binary file to
// SRF, the file check included, against gifti_tool reading the same file and
// writing it as ASCII.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_read.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"
#include "srf/neighbor_rings.h"
#include "srf/srf_import.h"
#include "srf/srf_io.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;

// Times the surface import as a whole and in parts, with gifti_tool as the yardstick, and measures
// peak memory in separate processes. main binds the host callbacks, then either serves as a child
// for one import or one memory figure, or writes the spheres and runs the benchmarks. Collector
// holds the times by benchmark name until main prints the ratios. The work directory must last
// until the final memory figure, since the children read their input from it.
fs::path& workDir() {
  static fs::path dir;
  return dir;
}

// main writes orders 5, 6 and 7 only, so the benchmarks can take no other order.
std::string giftiPath(int order) {
  return (workDir() / ("ico" + std::to_string(order) + ".surf.gii")).string();
}

// As the import dispatcher reads the file: the check, then gifticlib.
bool importOnce(const std::string& path) {
  std::string problem;
  varnel::GiftiImagePtr image = varnel_bench::readGifti(path, problem);
  if (!image) return false;
  const bool written = varnel::importSurfaceFromGifti(*image, path, false, false, false, nullptr);
  // Emptied after each import, so that messages do not pile up over the iterations.
  ardanis::clearLog();
  return written;
}

std::string& selfPath() {
  static std::string path;
  return path;
}

void BM_ImportSurface(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const std::string path = giftiPath(order);
  for (auto _ : state) {
    if (!importOnce(path)) state.SkipWithError("import failed");
  }
  // An icosphere of order n has 10 * 4^n + 2 vertices: 10242 for order 5, 40962 for order 6 and
  // 163842 for order 7.
  const double vertices = 10.0 * std::pow(4.0, order) + 2;
  state.counters["vertices"] = vertices;
}
BENCHMARK(BM_ImportSurface)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the import: gifticlib's read, what the import computes, the SRF write.
void BM_ReadGifti(benchmark::State& state) {
  // The file check is left out here, though BM_ImportSurface includes it.
  const std::string path = giftiPath(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    varnel::GiftiImagePtr image(gifti_read_image(path.c_str(), 1));
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(BM_ReadGifti)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The checked arrays of an icosphere file, read outside the timing.
varnel::SurfaceArrays surfaceArraysOf(const std::string& path) {
  varnel::GiftiImagePtr image(gifti_read_image(path.c_str(), 1));
  varnel::SurfaceArrays arrays;
  std::string problem;
  // Without arrays there is nothing to time, so a failure ends the whole program.
  if (!image || !varnel::readSurfaceArrays(*image, arrays, problem)) std::abort();
  return arrays;
}

// Each iteration copies the arrays in too, as the import hands them over.
void BM_SurfaceModel(benchmark::State& state) {
  const std::string path = giftiPath(static_cast<int>(state.range(0)));
  const varnel::SurfaceArrays arrays = surfaceArraysOf(path);
  for (auto _ : state) {
    varnel::SRFFile model = varnel::surfaceModelFromArrays(arrays, path, false);
    benchmark::DoNotOptimize(model.Neighbors.indices.data());
  }
}
BENCHMARK(BM_SurfaceModel)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// A cone whose apex is shared by every triangle: the walk stays linear in the
// apex's corner count.
void BM_NeighborRingsOfAHub(benchmark::State& state) {
  const int32_t rim = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> triangles;
  for (int32_t i = 0; i < rim; ++i) {
    // Vertex 0 is the apex, 1 to rim are the rim and rim + 1 closes the other side. The modulo
    // joins the ends: with a rim of 4, i = 3 gives a = 4 and b = 1.
    const int32_t a = 1 + i, b = 1 + (i + 1) % rim;
    // The two triangles run along their common edge in opposite directions, which keeps the
    // winding consistent over the closed surface.
    triangles.insert(triangles.end(), {0, a, b, b, a, rim + 1});
  }
  for (auto _ : state) {
    varnel::NeighborLists lists = varnel::neighborRings(static_cast<size_t>(rim) + 2, triangles);
    benchmark::DoNotOptimize(lists.indices.data());
  }
  // Counts triangles, 100000 for a rim of 50000. If the walk is linear, the rate stays about the
  // same for both rims.
  state.SetItemsProcessed(state.iterations() * 2 * rim);
}
BENCHMARK(BM_NeighborRingsOfAHub)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WriteSRF(benchmark::State& state) {
  const std::string path = giftiPath(static_cast<int>(state.range(0)));
  // Built once outside the timing; the model itself carries the file name, so each pass writes to
  // the same place.
  const varnel::SRFFile model = varnel::surfaceModelFromArrays(surfaceArraysOf(path), path, false);
  for (auto _ : state) {
    if (!varnel::writeSRFFile(model)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteSRF)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GiftiToolToAscii(benchmark::State& state) {
  const std::string out = (workDir() / "ascii.gii").string();
  for (auto _ : state) {
    // Used here to run the tool and learn whether it succeeded; the peak itself is dropped. The
    // time includes starting the process.
    if (varnel_bench::peakOfChild({"gifti_tool", "-infile", giftiPath(7), "-encoding", "ASCII",
                                   "-write_gifti", out}) < 0) {
      state.SkipWithError("gifti_tool failed");
    }
  }
}
BENCHMARK(BM_GiftiToolToAscii)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time per iteration of every benchmark: the median when it
// was repeated, else its one run.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Aggregates and single runs arrive under the same run name, hence two maps: in one map a median
  // and a single run would overwrite each other.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations <= 0) continue;
      // In seconds whatever unit the benchmark prints, which is why main scales by 1e9 for
      // nanoseconds.
      const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = perIteration;
      } else if (run.run_type == Run::RT_Iteration) {
        singles_[name] = perIteration;
      }
    }
  }
  double seconds(const std::string& name) const {
    // The medians are searched first, so a single run counts only where no median exists.
    for (const auto* found : {&medians_, &singles_}) {
      const auto it = found->find(name);
      if (it != found->end()) return it->second;
    }
    // A benchmark that was filtered out reads as 0, which main tests for before it divides.
    return 0.0;
  }

 private:
  std::map<std::string, double> medians_, singles_;
};

}  // namespace

int main(int argc, char** argv) {
  varnel::setModuleLookup(nullptr);
  ardanis::resetHost();
  // Comes before the child modes, because --import-once runs a real import that needs the
  // callbacks.
  if (!varnel::bindHostCallbacks()) return 1;
  // Child modes, for the peak memory: one import, and the peak of a program.
  if (argc == 3 && std::strcmp(argv[1], "--import-once") == 0) return importOnce(argv[2]) ? 0 : 1;
  // peakMemoryOf starts this mode and reads the one number it prints. It is answered before any
  // sphere is built, so that this process is still small when it forks.
  if (argc > 2 && std::strcmp(argv[1], "--peak-of") == 0) {
    std::printf("%ld\n",
                varnel_bench::peakOfChild(std::vector<std::string>(argv + 2, argv + argc)));
    return 0;
  }

  char pattern[] = "/tmp/varnel-import-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  workDir() = pattern;
  // Resolved to a real path because peakMemoryOf goes through a shell, where /proc/self/exe would
  // no longer name this program.
  selfPath() = fs::canonical("/proc/self/exe").string();
  for (int order : {5, 6, 7}) varnel_bench::writeIcosphereGifti(order, giftiPath(order));

  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  const auto find = [&](const std::string& name) { return collector.seconds(name); };
  // UseRealTime adds the /real_time ending; the names must match the registrations exactly, or the
  // time reads as 0.
  const double import7 = find("BM_ImportSurface/7/real_time");
  const double tool = find("BM_GiftiToolToAscii/real_time");
  std::printf("\nimport of order 7 / gifti_tool to ASCII: %.3f (target at most 0.6)\n",
              tool > 0 ? import7 / tool : 0.0);
  for (int order : {5, 6, 7}) {
    const double vertices = 10.0 * std::pow(4.0, order) + 2;
    // A figure that stays level over the orders means the cost grows in step with the vertices.
    // For example, 16.4 ms for order 7 is about 100 ns per vertex.
    std::printf("order %d, %.0f vertices: %.1f ns per vertex\n", order, vertices,
                1e9 * find("BM_ImportSurface/" + std::to_string(order) + "/real_time") / vertices);
  }
  // The order-5 peak is mostly the process itself: the difference is what the data cost.
  const long smallPeak =
      varnel_bench::peakMemoryOf(selfPath(), {selfPath(), "--import-once", giftiPath(5)});
  // Two copies of this program take part: the first answers --peak-of and starts the second, which
  // does the import and is the one measured.
  const long importPeak =
      varnel_bench::peakMemoryOf(selfPath(), {selfPath(), "--import-once", giftiPath(7)});
  const long toolPeak = varnel_bench::peakMemoryOf(
      selfPath(), {"gifti_tool", "-infile", giftiPath(7), "-encoding", "ASCII", "-write_gifti",
                   (workDir() / "ascii.gii").string()});
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
  std::printf(
      "peak memory of the order-7 import: %.1f MiB (order 5: %.1f MiB; gifti_tool to "
      "ASCII of order 7: %.1f MiB)\n",
      mib(importPeak), mib(smallPeak), mib(toolPeak));

  fs::remove_all(workDir());
  benchmark::Shutdown();
  return 0;
}

// Exports an order-7 icosphere (163842 vertices, 327680 triangles) from an SRF
// file to ASCII GIFTI and, in the same run, times gifti_tool converting the same
// surface from a binary GIFTI file to ASCII GIFTI. Prints export/gifti_tool and
// the export's peak memory against the size of the surface's data.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "srf/srf_codec.h"
#include "srf/srf_export.h"
#include "tests/support/icosphere.h"

extern char** environ;

#include "bench/bench_support.h"

namespace {

using varnel_bench::MedianReporter;
using varnel_bench::runQuietly;
using varnel_bench::statusKB;

namespace fs = std::filesystem;

struct Paths {
  fs::path dir;
  std::string srf;        // the export's input
  std::string binaryGii;  // gifti_tool's input
  std::string asciiGii;   // gifti_tool's output
};

// Each vertex's neighbours, so that the SRF file is as large as a real one.
void addNeighbors(varnel::SRFFile& s) {
  std::vector<std::vector<int32_t>> rings(static_cast<size_t>(s.NrOfVertices));
  for (size_t t = 0; t < s.Triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      rings[static_cast<size_t>(s.Triangles[t + static_cast<size_t>(k)])].push_back(
          s.Triangles[t + static_cast<size_t>((k + 1) % 3)]);
    }
  }
  for (const std::vector<int32_t>& ring : rings) s.Neighbors.append(ring.data(), ring.size());
}

Paths prepare() {
  char pattern[] = "/tmp/varnel-export-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  Paths p;
  p.dir = pattern;
  p.srf = (p.dir / "S7_LH.srf").string();
  p.binaryGii = (p.dir / "S7_binary.surf.gii").string();
  p.asciiGii = (p.dir / "S7_ascii.surf.gii").string();

  varnel::SRFFile surface = varnel::icosphere(7);
  addNeighbors(surface);
  surface.FileName = p.srf;
  if (!varnel::encodeSRFFile(surface, p.srf)) std::abort();
  varnel::GiftiImagePtr image = varnel::buildSurfaceImage(surface);
  if (!image) std::abort();
  for (int i = 0; i < image->numDA; ++i) image->darray[i]->encoding = GIFTI_ENCODING_B64BIN;
  if (gifti_write_image(image.get(), p.binaryGii.c_str(), 1) != 0) std::abort();
  return p;
}

bool runGiftiTool(const Paths& p) {
  return runQuietly(
      {"gifti_tool", "-infile", p.binaryGii, "-encoding", "ASCII", "-write_gifti", p.asciiGii});
}

bool exportOnce(const Paths& p) {
  ardanis::clearLog();
  return varnel::exportSurfaceToGifti(p.srf, true, false, false);
}

constexpr const char* kPeakOption = "--export-peak";

// In a process of its own, which has done nothing else: the rise of the resident
// set's high-water mark during one export, written to peakFile in kB.
int measureExportPeak(const std::string& srf, const std::string& peakFile) {
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  const long before = statusKB("VmRSS");
  if (!varnel::exportSurfaceToGifti(srf, true, false, false)) return 2;
  std::ofstream(peakFile) << statusKB("VmHWM") - before;
  return 0;
}

long exportPeakKB(const Paths& p) {
  const std::string peakFile = (p.dir / "peak.txt").string();
  if (!runQuietly({"/proc/self/exe", kPeakOption, p.srf, peakFile})) return -1;
  long kB = -1;
  std::ifstream(peakFile) >> kB;
  return kB;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == kPeakOption) return measureExportPeak(argv[2], argv[3]);
  const Paths paths = prepare();
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  if (!exportOnce(paths) || !runGiftiTool(paths)) {
    std::fprintf(stderr, "export or gifti_tool failed\n");
    return 2;
  }
  const long peakKB = exportPeakKB(paths);

  benchmark::RegisterBenchmark("Export",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   if (!exportOnce(paths)) state.SkipWithError("export failed");
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2)
      ->Repetitions(9);
  benchmark::RegisterBenchmark("GiftiToolToAscii",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   if (!runGiftiTool(paths))
                                     state.SkipWithError("gifti_tool failed");
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2)
      ->Repetitions(9);

  // Interleaved repetitions, so that a change of machine load hits both sides alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double exportMs = reporter.medians["Export"];
  const double toolMs = reporter.medians["GiftiToolToAscii"];
  const double dataKB = static_cast<double>(fs::file_size(paths.srf)) / 1024.0;
  const double outputKB = static_cast<double>(fs::file_size(paths.dir / "S7_LH.surf.gii")) / 1024.0;
  std::printf("export %.1f ms, gifti_tool %.1f ms, ratio export/gifti_tool %.2f (target <= 1.0)\n",
              exportMs, toolMs, toolMs > 0 ? exportMs / toolMs : 0.0);
  std::printf(
      "export peak memory %.1f MB, data (SRF file) %.1f MB, ratio %.2f (target < 3.0); "
      "ASCII output %.1f MB\n",
      static_cast<double>(peakKB) / 1024.0, dataKB / 1024.0, static_cast<double>(peakKB) / dataKB,
      outputKB / 1024.0);
  fs::remove_all(paths.dir);
  return 0;
}

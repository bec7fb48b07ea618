// Surface maps: 50 maps over 163842 vertices (an order-7 icosphere) exported
// from an .smp file to ASCII GIFTI and imported back, and, in the same run,
// gifticlib's bare ASCII write of the same arrays and its bare read of the
// exported file. Prints export/write and import/read and the peak memory of
// each against the size of the values.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gifti/gifti_read.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "smp/smp_codec.h"
#include "smp/smp_export.h"
#include "smp/smp_import.h"

extern char** environ;

#include "bench/bench_support.h"

namespace {

using varnel_bench::registerTimed;

using varnel_bench::MedianReporter;
using varnel_bench::runQuietly;
using varnel_bench::statusKB;

namespace fs = std::filesystem;

constexpr int kMaps = 50;
constexpr int kVertices = 163842;

struct Paths {
  fs::path dir;
  std::string smp;      // the export's input
  std::string funcGii;  // the export's output, the import's input
  std::string bareGii;  // gifticlib's bare write
};

varnel::SMPFile benchMaps(const std::string& fileName) {
  varnel::SMPFile maps;
  maps.FileVersion = 5;
  maps.NrOfVertices = kVertices;
  maps.NrOfMaps = kMaps;
  maps.SurfaceFileName = "S7_LH.srf";
  maps.FileName = fileName;
  std::mt19937 random(7);
  std::normal_distribution<float> statistic(0.0f, 3.0f);
  for (int i = 0; i < kMaps; ++i) {
    varnel::SMPMap map;
    map.MapType = i % 2 == 0 ? 1 : 4;
    map.DF1 = 30;
    map.DF2 = i % 2 == 0 ? 0 : 40;
    map.MapName = "map " + std::to_string(i + 1);
    std::vector<float> values(kVertices);
    for (float& v : values) v = statistic(random);
    map.Data.assign(std::move(values));
    maps.Maps.push_back(std::move(map));
  }
  return maps;
}

Paths pathsIn(const std::string& dir) {
  Paths p;
  p.dir = dir;
  p.smp = (p.dir / "S7_maps.smp").string();
  p.funcGii = (p.dir / "S7_maps.func.gii").string();
  p.bareGii = (p.dir / "S7_bare.func.gii").string();
  return p;
}

Paths prepare() {
  char pattern[] = "/tmp/varnel-smp-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  Paths p = pathsIn(pattern);
  if (!varnel::encodeSMPFile(benchMaps(p.smp), p.smp)) std::abort();
  return p;
}

bool exportOnce(const Paths& p) {
  ardanis::clearLog();
  return varnel::exportSurfaceMapsToGifti(p.smp, true, false);
}

// The import as the dispatcher runs it: the checked read, then the maps.
bool importOnce(const Paths& p) {
  ardanis::clearLog();
  std::string problem;
  varnel::GiftiImagePtr image = varnel_bench::readGifti(p.funcGii, problem);
  return image && varnel::importSurfaceMapsFromGifti(*image, p.funcGii, false, false);
}

constexpr const char* kPeakOption = "--peak";

// In a process of its own, which has done nothing else: the rise of the
// resident set's high-water mark during one export or import, in kB.
int measurePeak(const std::string& what, const Paths& p, const std::string& peakFile) {
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  const long before = statusKB("VmRSS");
  const bool ok = what == "export" ? exportOnce(p) : importOnce(p);
  if (!ok) return 2;
  std::ofstream(peakFile) << statusKB("VmHWM") - before;
  return 0;
}

long peakKB(const std::string& what, const Paths& p) {
  const std::string peakFile = (p.dir / "peak.txt").string();
  if (!runQuietly({"/proc/self/exe", kPeakOption, what, p.dir.string(), peakFile})) return -1;
  long kB = -1;
  std::ifstream(peakFile) >> kB;
  return kB;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == kPeakOption)
    return measurePeak(argv[2], pathsIn(argv[3]), argv[4]);
  const Paths paths = prepare();
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks() || !exportOnce(paths) || !importOnce(paths)) {
    std::fprintf(stderr, "export or import failed\n");
    return 2;
  }
  const long exportPeak = peakKB("export", paths);
  const long importPeak = peakKB("import", paths);

  // gifticlib on its own: the exported image written as it is, and read back.
  std::string problem;
  varnel::GiftiImagePtr bare = varnel_bench::readGifti(paths.funcGii, problem);
  if (!bare) return 2;
  registerTimed("Export", [&] { return exportOnce(paths); });
  registerTimed("BareWrite",
                [&] { return gifti_write_image(bare.get(), paths.bareGii.c_str(), 1) == 0; });
  registerTimed("Import", [&] { return importOnce(paths); });
  registerTimed("BareRead", [&] {
    varnel::GiftiImagePtr image(gifti_read_image(paths.funcGii.c_str(), 1));
    return image != nullptr;
  });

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
  const double writeMs = reporter.medians["BareWrite"];
  const double importMs = reporter.medians["Import"];
  const double readMs = reporter.medians["BareRead"];
  const double valuesKB = static_cast<double>(kMaps) * kVertices * sizeof(float) / 1024.0;
  std::printf("export %.0f ms, gifticlib write %.0f ms, ratio %.2f (target <= 1.1)\n", exportMs,
              writeMs, writeMs > 0 ? exportMs / writeMs : 0.0);
  std::printf("import %.0f ms, gifticlib read %.0f ms, ratio %.2f (target <= 2.5)\n", importMs,
              readMs, readMs > 0 ? importMs / readMs : 0.0);
  std::printf(
      "peak memory: export %.1f MB, import %.1f MB; values %.1f MB; ratios %.2f and %.2f "
      "(target < 3.0)\n",
      static_cast<double>(exportPeak) / 1024.0, static_cast<double>(importPeak) / 1024.0,
      valuesKB / 1024.0, static_cast<double>(exportPeak) / valuesKB,
      static_cast<double>(importPeak) / valuesKB);
  fs::remove_all(paths.dir);
  return 0;
}

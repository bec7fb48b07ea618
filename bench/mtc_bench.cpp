// A 40962-vertex time course of 200 volumes (8.2 million values): its export
// from an .mtc file to ASCII GIFTI against gifticlib's bare write of the same
// arrays, and its import from a GZipBase64Binary .time.gii onto the host's
// current surface against gifticlib's bare read of that file. Prints the two
// ratios and each side's peak memory against the size of the values.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/file_kinds.h"
#include "gifti/gifti_image.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_export.h"
#include "plugin/import_dispatcher.h"
#include "srf/srf_codec.h"
#include "tests/support/icosphere.h"
#include "tests/support/mtc_test_models.h"

namespace {

using varnel_bench::registerTimed;

using varnel_bench::statusKB;

namespace fs = std::filesystem;

constexpr int kOrder = 6;  // 40962 vertices
constexpr int32_t kVolumes = 200;

struct Paths {
  fs::path dir;
  std::string srf;        // the host's current surface
  std::string mtc;        // the export's input
  std::string bareAscii;  // gifticlib's bare write
  std::string binaryGii;  // the import's input
};

Paths pathsIn(const fs::path& dir) {
  return {dir, (dir / "S6_LH.srf").string(), (dir / "run1.mtc").string(),
          (dir / "bare.time.gii").string(), (dir / "run2.time.gii").string()};
}

// BOLD-like values: a baseline of some hundreds with small changes.
varnel::MTCFile timeCourse(int32_t vertices, const std::string& fileName) {
  varnel::MTCFile m = varnel::countingTimeCourse(vertices, kVolumes, fileName);
  for (size_t i = 0; i < m.Data.size(); ++i) {
    const double k = static_cast<double>(i % static_cast<size_t>(vertices));
    const double v = static_cast<double>(i / static_cast<size_t>(vertices));
    m.Data[i] =
        static_cast<float>(400.0 + 300.0 * std::sin(k * 0.37) + 12.5 * std::cos(v * 0.21 + k));
  }
  return m;
}

Paths prepare() {
  char pattern[] = "/tmp/varnel-mtc-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  const Paths p = pathsIn(pattern);
  varnel::SRFFile surface = varnel::icosphere(kOrder);
  for (int v = 0; v < surface.NrOfVertices; ++v) surface.Neighbors.append(nullptr, 0);
  if (!varnel::encodeSRFFile(surface, p.srf)) std::abort();
  const varnel::MTCFile model = timeCourse(surface.NrOfVertices, p.mtc);
  if (!varnel::encodeMTCFile(model, p.mtc)) std::abort();
  varnel::GiftiImagePtr image = varnel::buildTimeCourseImage(model);
  if (!image) std::abort();
  for (int i = 0; i < image->numDA; ++i) image->darray[i]->encoding = GIFTI_ENCODING_B64GZ;
  if (gifti_write_image(image.get(), p.binaryGii.c_str(), 1) != 0) std::abort();
  return p;
}

bool openSurface(const Paths& p) {
  std::string error;
  return ardanis::openSurface(p.srf, error);
}

bool exportOnce(const Paths& p) {
  const bool ok = varnel::exportTimeCourseToGifti(p.mtc, true, false);
  ardanis::clearLog();
  return ok;
}

bool importOnce(const Paths& p) {
  ardanis::queueFileAnswer(p.binaryGii);
  const bool ok = varnel::importFromGifti(varnel::kMTCFileType, false, false, false, false);
  ardanis::clearLog();
  return ok;
}

constexpr const char* kPeakOption = "--peak";

// In a process of its own that has done nothing else yet: the rise of the
// resident set's high-water mark during one export or import, in kB.
int measurePeak(const std::string& what, const fs::path& dir) {
  const Paths p = pathsIn(dir);
  if (!openSurface(p)) return 2;
  const long before = statusKB("VmRSS");
  const bool ok = what == "export" ? exportOnce(p) : importOnce(p);
  if (!ok) return 2;
  std::printf("%ld\n", statusKB("VmHWM") - before);
  return 0;
}

long peakKB(const std::string& what, const Paths& p) {
  // A fresh copy of this program, so that nothing of this process's own counts.
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string command =
      "'" + self + "' " + kPeakOption + " " + what + " '" + p.dir.string() + "'";
  std::fflush(nullptr);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long kB = -1;
  if (std::fscanf(pipe, "%ld", &kB) != 1) kB = -1;
  return pclose(pipe) == 0 ? kB : -1;
}

// Keeps the median and the fastest real time of each benchmark while it prints as
// usual. The fastest repetition is the one least disturbed by other work on the machine.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.aggregate_name == "median") medians[name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Iteration) {
        const double time = run.GetAdjustedRealTime();
        if (fastest.count(name) == 0 || time < fastest[name]) fastest[name] = time;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians, fastest;
};

}  // namespace

int main(int argc, char** argv) {
  varnel::setModuleLookup(nullptr);
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  if (argc == 4 && std::string(argv[1]) == kPeakOption) return measurePeak(argv[2], argv[3]);

  const Paths paths = prepare();
  if (!openSurface(paths) || !exportOnce(paths) || !importOnce(paths)) {
    std::fprintf(stderr, "export or import failed\n");
    return 2;
  }
  const long exportPeak = peakKB("export", paths);
  const long importPeak = peakKB("import", paths);

  // The floor of every export through gifticlib: the same arrays, ASCII, written bare.
  const varnel::MTCFile model = timeCourse(40962, paths.mtc);
  ardanis::resetHost();
  varnel::GiftiImagePtr asciiImage = varnel::buildTimeCourseImage(model);
  ardanis::clearLog();
  if (!asciiImage || !openSurface(paths)) return 2;

  registerTimed("Export", [&] { return exportOnce(paths); });
  registerTimed("BareGiftiWrite", [&] {
    return gifti_write_image(asciiImage.get(), paths.bareAscii.c_str(), 1) == 0;
  });
  registerTimed("Import", [&] { return importOnce(paths); });
  registerTimed("BareGiftiRead", [&] {
    varnel::GiftiImagePtr image(gifti_read_image(paths.binaryGii.c_str(), 1));
    return image != nullptr;
  });

  // Interleaved repetitions, so that a change of machine load hits both sides alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  const auto compare = [&](const char* what, const char* ours, const char* floor,
                           const char* floorName, const char* target) {
    auto& m = reporter.medians;
    auto& f = reporter.fastest;
    std::printf(
        "%s: median %.0f ms, %s %.0f ms, ratio %.2f; fastest %.0f / %.0f ms, ratio %.2f (target "
        "%s)\n",
        what, m[ours], floorName, m[floor], ratio(m[ours], m[floor]), f[ours], f[floor],
        ratio(f[ours], f[floor]), target);
  };
  compare("export", "Export", "BareGiftiWrite", "bare gifticlib ASCII write", "<= 1.1");
  compare("import", "Import", "BareGiftiRead", "bare gifticlib read", "<= 2.5");
  const double valuesKB = static_cast<double>(model.Data.size() * sizeof(float)) / 1024.0;
  std::printf(
      "values %.1f MiB; export peak %.1f MiB, ratio %.2f (target < 3); import peak %.1f MiB, "
      "ratio %.2f (target < 4)\n",
      valuesKB / 1024.0, static_cast<double>(exportPeak) / 1024.0,
      ratio(static_cast<double>(exportPeak), valuesKB), static_cast<double>(importPeak) / 1024.0,
      ratio(static_cast<double>(importPeak), valuesKB));
  fs::remove_all(paths.dir);
  return 0;
}

// Every export as a whole process side by side with the same export written
// by gifticlib: `varnel export` against a process of this program that reads
// the same input the same way, builds the same image with gifticlib and
// writes it with gifti_write_image (both files byte for byte the same). At
// 163842 vertices: a surface with its colours, a time course of 100 volumes,
// 50 maps, 200 patches, in ASCII; pair by pair, the order alternating, the
// figure the median of the pairs' ratios. Then each export's peak memory
// against the host data it writes, and the size of a GZip time course
// against the ASCII one. Exit status 1 when a target is missed.
//   export_writer_bench [PAIRS]   (default 7 pairs per export)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/gifticlib_writer.h"
#include "core/output_naming.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_mtc.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_export.h"
#include "mtc/mtc_io.h"
#include "mtc/mtc_report.h"
#include "poi/poi_codec.h"
#include "poi/poi_export.h"
#include "poi/poi_io.h"
#include "poi/poi_report.h"
#include "smp/smp_codec.h"
#include "smp/smp_export.h"
#include "smp/smp_io.h"
#include "smp/smp_report.h"
#include "srf/curvature_labels.h"
#include "srf/srf_codec.h"
#include "srf/srf_export.h"
#include "srf/srf_io.h"
#include "srf/srf_report.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;
using Command = std::vector<std::string>;
using varnel_bench::median;
using varnel_bench::timed;

constexpr int kOrder = 7;  // 163842 vertices
constexpr int kVolumes = 100;
constexpr int kMaps = 50;
constexpr int kPatches = 200;

struct Inputs {
  std::string srf, mtc, smp, poi;
};

// Each vertex's neighbours and its curvature colour, so that the file is as a real one.
void writeSurface(const std::string& path) {
  varnel::SRFFile s = varnel::icosphere(kOrder);
  std::vector<std::vector<int32_t>> rings(static_cast<size_t>(s.NrOfVertices));
  for (size_t t = 0; t < s.Triangles.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k)
      rings[static_cast<size_t>(s.Triangles[t + k])].push_back(s.Triangles[t + (k + 1) % 3]);
  }
  for (const std::vector<int32_t>& ring : rings) s.Neighbors.append(ring.data(), ring.size());
  std::vector<int32_t> colours(static_cast<size_t>(s.NrOfVertices));
  for (size_t v = 0; v < colours.size(); ++v) colours[v] = s.VertexZ[v] > 0 ? 0 : 1;
  s.VertexColors.assign(colours);
  s.ConvexColor = {0.332f, 0.733f, 0.98f, 1.0f};
  s.ConcaveColor = {0.1f, 0.24f, 0.32f, 1.0f};
  if (!varnel::encodeSRFFile(s, path)) std::abort();
}

Inputs writeInputs(const fs::path& dir) {
  Inputs in{(dir / "S7_LH.srf").string(), (dir / "S7_LH_run1.mtc").string(),
            (dir / "S7_LH_maps.smp").string(), (dir / "S7_LH_patches.poi").string()};
  writeSurface(in.srf);
  const int32_t vertices = varnel::icosphere(kOrder).NrOfVertices;
  varnel_bench::Values values;

  varnel::MTCFile t;
  t.FileVersion = 1;
  t.NrOfVertices = vertices;
  t.NrOfVolumes = kVolumes;
  t.TR = 2000.0f;
  t.Data.resize(static_cast<size_t>(vertices) * kVolumes);
  for (float& x : t.Data) x = values.next();
  if (!varnel::encodeMTCFile(t, in.mtc)) std::abort();

  varnel::SMPFile m;
  m.FileVersion = 5;
  m.NrOfVertices = vertices;
  m.NrOfMaps = kMaps;
  m.SurfaceFileName = "S7_LH.srf";
  for (int i = 0; i < kMaps; ++i) {
    varnel::SMPMap map;
    map.MapType = 1;
    map.DF1 = 30;
    std::vector<float> data(static_cast<size_t>(vertices));
    for (float& x : data) x = values.next() / 50.0f;
    map.Data.assign(std::move(data));
    m.Maps.push_back(std::move(map));
  }
  if (!varnel::encodeSMPFile(m, in.smp)) std::abort();

  // Patches of 800 vertices each, which together cover the surface about once.
  varnel::POIFile p;
  p.FileVersion = 2;
  p.FromMeshFile = "S7_LH.srf";
  p.NrOfMeshVertices = vertices;
  p.NrOfPOIs = kPatches;
  for (int i = 0; i < kPatches; ++i) {
    varnel::POIRecord r;
    r.NameOfPOI = "patch " + std::to_string(i);
    r.ColorOfPOI = (i * 2654435761u) & 0xffffff;
    std::vector<int32_t> list(800);
    for (size_t k = 0; k < list.size(); ++k) {
      list[k] =
          static_cast<int32_t>((static_cast<size_t>(i) * 800 + k) % static_cast<size_t>(vertices));
    }
    r.NrOfVertices = static_cast<int32_t>(list.size());
    r.LabelVertex = list[0];
    r.Vertices.assign(std::move(list));
    p.Records.push_back(std::move(r));
  }
  if (!varnel::encodePOIFile(p, in.poi)) std::abort();
  return in;
}

// The export a process of this program makes with gifticlib's writer: the
// input read as the plug-in reads it, its header report logged, the same image.
int gifticlibExport(const std::string& kind, const std::string& path) {
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  gifti_set_verb(0);
  bool written = false;
  if (kind == "srf") {
    const varnel::SRFFile s = varnel::obtainSRFFile(path, true);
    varnel::reportSRFHeader(s, false, true);
    varnel::GiftiImagePtr colours = varnel::buildCurvatureLabelImage(s);
    varnel::GiftiImagePtr image = varnel::buildSurfaceImage(s);
    written = colours && image &&
              varnel::writeGiftiImage(
                  *colours, varnel::nameWithSuffix(s.FileName, varnel::kSurfaceColoursSuffix)) &&
              varnel::writeGiftiImage(*image, varnel::nameWithSuffix(s.FileName, ".surf.gii"));
  } else if (kind == "mtc") {
    const varnel::MTCFile m = varnel::obtainMTCFile(path, true);
    varnel::reportMTCHeader(m, false, true);
    varnel::GiftiImagePtr image = varnel::buildTimeCourseImage(m);
    written =
        image && varnel::writeGiftiImage(*image, varnel::nameWithSuffix(m.FileName, ".time.gii"));
  } else if (kind == "smp") {
    const varnel::SMPFile m = varnel::obtainSMPFile(path, true);
    varnel::reportSMPHeader(m, false, true);
    varnel::GiftiImagePtr image = varnel::buildSurfaceMapImage(m);
    written =
        image && varnel::writeGiftiImage(*image, varnel::nameWithSuffix(m.FileName, ".func.gii"));
  } else if (kind == "poi") {
    const varnel::POIFile m = varnel::obtainPOIFile(path, true);
    varnel::reportPOIHeader(m, false, true);
    varnel::GiftiImagePtr image = varnel::buildPOIImage(m);
    written =
        image && varnel::writeGiftiImage(*image, varnel::nameWithSuffix(m.FileName, ".label.gii"));
  }
  return written ? 0 : 1;
}

// In a process of its own: the host's surface and time course opened, then
// the peak resident memory reset, and the export of the host's time course
// run; prints the host data (the resident memory the opening added) and the
// export's peak, in KiB.
int currentTimeCoursePeak(const std::string& srf, const std::string& mtc) {
  const long start = varnel_bench::statusKB("VmRSS");
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;
  std::string error;
  if (!ardanis::openSurface(srf, error) || !ardanis::openTimeCourse(mtc, error)) return 2;
  const long loaded = varnel_bench::statusKB("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";
  if (!varnel::exportTimeCourseToGifti("none", false, false)) return 2;
  std::printf("%ld %ld\n", loaded - start, varnel_bench::statusKB("VmHWM"));
  return 0;
}

struct Job {
  const char* name;
  Command ours;
  Command gifticlib;
  std::vector<std::string> outputs;  // compared byte for byte after the pairs
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double mebibytes(double kib) { return kib / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string self = fs::absolute(argv[0]).string();
  if (argc > 2 && std::strcmp(argv[1], "--peak-of") == 0) {
    std::printf("%ld\n", varnel_bench::peakOfChild(Command(argv + 2, argv + argc)));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--gifticlib") == 0)
    return gifticlibExport(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--current-peak") == 0) {
    return currentTimeCoursePeak(argv[2], argv[3]);
  }
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  char pattern[] = "/tmp/varnel-export-writer-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  std::printf("writing the inputs in %s\n", dir.c_str());
  const Inputs in = writeInputs(dir);
  const std::string varnel = VARNEL_COMMAND;
  auto named = [](const std::string& input, const char* suffix) {
    return varnel::nameWithSuffix(input, suffix);
  };

  const Job jobs[] = {
      {"surface with its colours (.surf.gii and .label.gii)",
       {varnel, "--quiet", "export", "--colors", in.srf},
       {self, "--gifticlib", "srf", in.srf},
       {named(in.srf, ".surf.gii"), named(in.srf, ".label.gii")}},
      {"time course, 100 volumes (.time.gii)",
       {varnel, "--quiet", "export", in.mtc},
       {self, "--gifticlib", "mtc", in.mtc},
       {named(in.mtc, ".time.gii")}},
      {"50 maps (.func.gii)",
       {varnel, "--quiet", "export", in.smp},
       {self, "--gifticlib", "smp", in.smp},
       {named(in.smp, ".func.gii")}},
      {"200 patches (.label.gii)",
       {varnel, "--quiet", "export", in.poi},
       {self, "--gifticlib", "poi", in.poi},
       {named(in.poi, ".label.gii")}},
  };
  bool met = true;
  std::printf("\n%-55s %10s %12s %7s %9s %7s\n", "export, 163842 vertices, ASCII", "varnel s",
              "gifticlib s", "ratio", "spread", "target");
  for (const Job& job : jobs) {
    std::vector<double> ratios, ours, theirs;
    std::vector<std::string> written;
    for (int p = 0; p < pairs; ++p) {
      const bool oursFirst = p % 2 == 0;
      const double a = oursFirst ? timed(job.ours) : 0.0;
      if (p == 0) {
        for (const std::string& out : job.outputs) written.push_back(contents(out));
      }
      const double b = timed(job.gifticlib);
      const double c = oursFirst ? a : timed(job.ours);
      if (c < 0 || b < 0) {
        std::printf("%s: a run failed\n", job.name);
        return 2;
      }
      ours.push_back(c);
      theirs.push_back(b);
      ratios.push_back(c / b);
    }
    // The last run was ours on odd pair counts: write gifticlib's again to compare.
    if (timed(job.gifticlib) < 0) return 2;
    bool same = true;
    for (size_t i = 0; i < job.outputs.size(); ++i)
      same = same && contents(job.outputs[i]) == written[i];
    const double ratio = median(ratios);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    const bool ok = ratio <= 0.5 && same;
    met = met && ok;
    std::printf("%-55s %10.3f %12.3f %7.2f %4.2f-%4.2f %7s%s%s\n", job.name, median(ours),
                median(theirs), ratio, *low, *high, "<= 0.5", same ? "" : "  NOT THE SAME BYTES",
                ok ? "" : "  MISSED");
  }

  // Peak memory: the whole process of a file's export against the file's
  // values, and the export of the host's own time course from its table.
  std::printf("\n%-55s %10s %12s %7s %22s\n", "peak memory", "peak MiB", "data MiB", "ratio",
              "target");
  auto peakTarget = [](double dataMiB) { return 1.3 * dataMiB + 16.0; };
  for (const Job& job : jobs) {
    const double peak = mebibytes(static_cast<double>(varnel_bench::peakMemoryOf(self, job.ours)));
    const std::string& input = job.ours.back();
    const double data = static_cast<double>(fs::file_size(input)) / 1048576.0;
    const bool ok = peak > 0 && peak <= peakTarget(data);
    met = met && ok;
    std::printf("%-55s %10.1f %12.1f %7.2f %15s %5.1f%s\n", job.name, peak, data, peak / data,
                "<= 1.3 x + 16 =", peakTarget(data), ok ? "" : "  MISSED");
  }
  {
    std::string line = varnel_bench::shellQuoted(self) + " --current-peak " +
                       varnel_bench::shellQuoted(in.srf) + " " + varnel_bench::shellQuoted(in.mtc);
    FILE* pipe = popen(line.c_str(), "r");
    long dataKB = -1, peakKB = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%ld %ld", &dataKB, &peakKB) != 2) return 2;
    pclose(pipe);
    const double data = mebibytes(static_cast<double>(dataKB));
    const double peak = mebibytes(static_cast<double>(peakKB));
    const bool ok = peak <= peakTarget(data);
    met = met && ok;
    std::printf("%-55s %10.1f %12.1f %7.2f %15s %5.1f%s\n",
                "the host's time course, from its table (process total)", peak, data, peak / data,
                "<= 1.3 x + 16 =", peakTarget(data), ok ? "" : "  MISSED");
  }

  // The size of a GZip time course of noise against the ASCII one.
  const std::string timeCourse = named(in.mtc, ".time.gii");
  if (timed({varnel, "--quiet", "export", in.mtc}) < 0) return 2;
  const double asciiBytes = static_cast<double>(fs::file_size(timeCourse));
  if (timed({varnel, "--quiet", "export", "--encoding", "gzip", in.mtc}) < 0) return 2;
  const double gzipBytes = static_cast<double>(fs::file_size(timeCourse));
  const double values = 163842.0 * kVolumes;
  const bool sizeOk = gzipBytes <= 0.3 * asciiBytes;
  met = met && sizeOk;
  std::printf(
      "\nGZipBase64Binary time course of 100 volumes: %.1f MB against %.1f MB in ASCII, %.2f "
      "(target at most 0.3); %.2f bytes a value against %.2f%s\n",
      gzipBytes / 1e6, asciiBytes / 1e6, gzipBytes / asciiBytes, gzipBytes / values,
      asciiBytes / values, sizeOk ? "" : "  MISSED");
  std::error_code error;
  fs::remove_all(dir, error);
  return met ? 0 : 1;
}

// Whole processes side by side on the same GZipBase64Binary files of 163842
// vertices: each varnel job against gifticlib's bare read of the file
// (`gifti_tool -infile X -gifti_test`; for a header print `gifti_tool -infile
// X -no_data -show_gifti`), run pair by pair, the order alternating; the
// figure is the median of the pairs' ratios. Peak memory of a job is that of
// its process. Exit status 1 when a target is missed.
//   whole_process_bench [PAIRS]        (default 7 pairs per job)
//   whole_process_bench --peak-of CMD  (the peak resident memory of CMD, in KiB)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "gifti/gifti_image.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;
using Command = std::vector<std::string>;

constexpr int kVertices = 163842;  // an order-7 icosphere

using varnel_bench::median;
using varnel_bench::timed;

std::string self;

// Values that do not compress much, as measured data do not.
class Values {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(static_cast<int32_t>(state_ >> 32)) / 2147483648.0f * 300.0f;
  }

 private:
  uint64_t state_ = 42;
};

void writeImage(gifti_image* image, const fs::path& path) {
  for (int i = 0; i < image->numDA; ++i) image->darray[i]->encoding = GIFTI_ENCODING_B64GZ;
  if (gifti_write_image(image, path.c_str(), 1) != 0) std::abort();
  gifti_free_image(image);
}

void writeSurface(const fs::path& path) { varnel_bench::writeIcosphereGifti(7, path.string()); }

// Arrays of one value per vertex.
void writeValues(const fs::path& path, int arrays, int intent) {
  const int dims[1] = {kVertices};
  gifti_image* image = gifti_create_image(arrays, intent, NIFTI_TYPE_FLOAT32, 1, dims, 1);
  Values values;
  for (int i = 0; i < arrays; ++i) {
    auto* data = static_cast<float*>(image->darray[i]->data);
    for (int k = 0; k < kVertices; ++k) data[k] = values.next();
  }
  writeImage(image, path);
}

// A time series whose values lie in an external file of `bytes` bytes, which
// holds no blocks on disk: a header print must not read it.
void writeExternalSeries(const fs::path& gifti, const fs::path& data, long long bytes) {
  const int arrays = 10;
  const long long columns = bytes / (4LL * kVertices * arrays);
  std::ofstream out(gifti);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GIFTI Version=\"1.0\" NumberOfDataArrays=\""
      << arrays << "\">\n";
  for (int i = 0; i < arrays; ++i) {
    out << "<DataArray Intent=\"NIFTI_INTENT_TIME_SERIES\" DataType=\"NIFTI_TYPE_FLOAT32\" "
           "ArrayIndexingOrder=\"RowMajorOrder\" Dimensionality=\"2\" Dim0=\""
        << kVertices << "\" Dim1=\"" << columns
        << "\" Encoding=\"ExternalFileBinary\" Endian=\"LittleEndian\" ExternalFileName=\""
        << data.filename().string() << "\" ExternalFileOffset=\"" << 4LL * kVertices * columns * i
        << "\"><Data></Data></DataArray>\n";
  }
  out << "</GIFTI>\n";
  std::ofstream(data).close();
  fs::resize_file(data, static_cast<uintmax_t>(4LL * kVertices * columns * arrays));
}

struct Job {
  const char* name;
  Command ours;
  Command yardstick;
  double target;  // at most this ratio; 0 for none
};

}  // namespace

int main(int argc, char** argv) {
  self = fs::absolute(argv[0]).string();
  if (argc > 2 && std::strcmp(argv[1], "--peak-of") == 0) {
    std::printf("%ld\n", varnel_bench::peakOfChild(Command(argv + 2, argv + argc)));
    return 0;
  }
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  gifti_set_verb(0);
  char pattern[] = "/tmp/varnel-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  const std::string varnel = VARNEL_COMMAND;
  const std::string surface = (dir / "sphere.surf.gii").string();
  // Workbench opens files by their extension and takes no ".time.gii".
  const std::string series = (dir / "series.func.gii").string();
  const std::string maps = (dir / "maps.func.gii").string();
  const std::string external = (dir / "external.time.gii").string();
  std::printf("writing the files in %s\n", dir.c_str());
  writeSurface(surface);
  writeValues(series, 100, NIFTI_INTENT_TIME_SERIES);
  writeValues(maps, 50, NIFTI_INTENT_ZSCORE);
  writeExternalSeries(external, dir / "external.dat", 1200LL * 1000 * 1000);
  // The host's current surface for the time course.
  if (timed({varnel, "--quiet", "import", surface}) < 0) return 2;
  const std::string srf = (dir / "sphere.surf.srf").string();
  const std::string out = (dir / "converted.gii").string();

  const Job jobs[] = {
      {"surface import (normals, rings, colours, SRF file)",
       {varnel, "--quiet", "import", surface},
       {"gifti_tool", "-infile", surface, "-gifti_test"},
       2.0},
      {"time-course import, 100 volumes, onto the surface, MTC file saved",
       {varnel, "--quiet", "import", "--surface", srf, series},
       {"gifti_tool", "-infile", series, "-gifti_test"},
       1.3},
      {"maps import, 50 maps, SMP file",
       {varnel, "--quiet", "import", maps},
       {"gifti_tool", "-infile", maps, "-gifti_test"},
       1.3},
      {"header print of the 100-volume time series / gifti_tool -no_data -show_gifti",
       {varnel, "--quiet", "print", series},
       {"gifti_tool", "-infile", series, "-no_data", "-show_gifti"},
       1.5},
  };
  bool met = true;
  std::printf("\n%-75s %9s %9s %7s %7s\n", "job", "varnel s", "peer s", "ratio", "target");
  for (const Job& job : jobs) {
    std::vector<double> ratios, ours, theirs;
    for (int p = 0; p < pairs; ++p) {
      const bool oursFirst = p % 2 == 0;
      const double a = oursFirst ? timed(job.ours) : 0.0;
      const double b = timed(job.yardstick);
      const double c = oursFirst ? a : timed(job.ours);
      if (c < 0 || b < 0) {
        std::printf("%s: a run failed\n", job.name);
        return 2;
      }
      ours.push_back(c);
      theirs.push_back(b);
      ratios.push_back(c / b);
    }
    const double ratio = median(ratios);
    const bool ok = job.target == 0 || ratio <= job.target;
    met = met && ok;
    std::printf("%-75s %9.3f %9.3f %7.2f %7.2f%s\n", job.name, median(ours), median(theirs), ratio,
                job.target, ok ? "" : "  MISSED");
  }

  // Each import against Workbench converting the same file to Base64.
  std::printf("\n%-75s %9s %9s\n", "import / wb_command -gifti-convert BASE64_BINARY", "varnel s",
              "wb s");
  for (int j = 0; j < 3; ++j) {
    const Job& job = jobs[j];
    const std::string& input = job.yardstick[2];
    std::vector<double> ours, theirs;
    for (int p = 0; p < pairs; ++p) {
      ours.push_back(timed(job.ours));
      theirs.push_back(timed({"wb_command", "-gifti-convert", "BASE64_BINARY", input, out}));
    }
    const bool ok = median(ours) < median(theirs);
    met = met && ok;
    std::printf("%-75s %9.3f %9.3f%s\n", job.name, median(ours), median(theirs),
                ok ? "" : "  MISSED");
  }

  // Peak memory, from the process's own figures.
  const double seriesPeak = static_cast<double>(varnel_bench::peakMemoryOf(self, jobs[1].ours));
  const double valuesMiB = 100.0 * kVertices * 4 / 1048576.0;
  const double seriesTimes = seriesPeak / 1024.0 / valuesMiB;
  const double printPeak =
      static_cast<double>(varnel_bench::peakMemoryOf(self, {varnel, "--quiet", "print", external}));
  const bool seriesOk = seriesPeak > 0 && seriesTimes <= 2.2;
  const bool printOk = printPeak > 0 && printPeak / 1024.0 < 20.0;
  met = met && seriesOk && printOk;
  std::printf(
      "\npeak memory of the time-course import: %.1f MiB for %.1f MiB of values, %.2f "
      "times (target at most 2.2)%s\n",
      seriesPeak / 1024.0, valuesMiB, seriesTimes, seriesOk ? "" : "  MISSED");
  std::printf(
      "peak memory of a header print whose external data file holds 1.2 GB: %.1f MiB "
      "(target below 20)%s\n",
      printPeak / 1024.0, printOk ? "" : "  MISSED");
  std::error_code error;
  fs::remove_all(dir, error);
  return met ? 0 : 1;
}

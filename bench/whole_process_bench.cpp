// Whole processes side by side: each import, in every encoding, against
// gifticlib's bare read of the same file (`gifti_tool -infile X -gifti_test`,
// run from the file's folder so that it finds external data), pair by pair,
// the order alternating; the figure is the median of the pairs' ratios, with
// the smallest and largest. Peak memory of a job is that of its process.
// Exit status 1 when a target is missed.
//   whole_process_bench [PAIRS]        (default 5 pairs per job)
//   whole_process_bench --files DIR    (only writes the files into DIR)
//   whole_process_bench --peak-of CMD  (the peak resident memory of CMD, in KiB)
//   whole_process_bench --floor HELD WRITTEN OUTPUT INPUT...
//                                      (the least an import costs, below)
// VARNEL_BENCH_COMMAND=PATH measures the varnel at PATH instead of this build's.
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
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/binary_file.h"
#include "gifti/gifti_image.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;
using Command = std::vector<std::string>;

using varnel_bench::median;
using varnel_bench::timed;

std::string self;

struct Encoding {
  const char* name;  // as the file names it
  const char* tag;   // in the names of the files
  int code;
};
const Encoding kEncodings[] = {
    {"ASCII", "ascii", GIFTI_ENCODING_ASCII},
    {"Base64Binary", "b64", GIFTI_ENCODING_B64BIN},
    {"GZipBase64Binary", "gz", GIFTI_ENCODING_B64GZ},
    {"ExternalFileBinary", "ext", GIFTI_ENCODING_EXTBIN},
};

// The image in the encoding, written by gifticlib; external data go to
// NAME.dat beside it, one array after the other. The image stays the caller's.
void writeImage(gifti_image* image, const fs::path& path, const Encoding& encoding) {
  const std::string data = path.filename().string() + ".dat";
  long long offset = 0;
  for (int i = 0; i < image->numDA; ++i) {
    giiDataArray* da = image->darray[i];
    da->encoding = encoding.code;
    std::free(da->ext_fname);
    da->ext_fname = nullptr;
    if (encoding.code != GIFTI_ENCODING_EXTBIN) continue;
    da->ext_fname = gifti_strdup((path.parent_path() / data).c_str());
    da->ext_offset = offset;
    offset += static_cast<long long>(da->nvals) * da->nbyper;
  }
  if (encoding.code == GIFTI_ENCODING_EXTBIN) fs::remove(path.parent_path() / data);
  if (gifti_write_image(image, path.c_str(), 1) != 0) std::abort();
  if (encoding.code != GIFTI_ENCODING_EXTBIN) return;
  // gifticlib names the data file as it was given, by its whole path: the
  // files name it relative to themselves.
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string whole = "ExternalFileName=\"" + (path.parent_path() / data).string() + "\"";
  const std::string named = "ExternalFileName=\"" + data + "\"";
  for (size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at)) {
    text.replace(at, whole.size(), named);
  }
  std::ofstream(path) << text;
}

// Arrays of one value per vertex.
gifti_image* valuesImage(int vertices, int arrays, int intent) {
  const int dims[1] = {vertices};
  gifti_image* image = gifti_create_image(arrays, intent, NIFTI_TYPE_FLOAT32, 1, dims, 1);
  varnel_bench::Values values;
  for (int i = 0; i < arrays; ++i) {
    auto* data = static_cast<float*>(image->darray[i]->data);
    for (int k = 0; k < vertices; ++k) data[k] = values.next();
  }
  return image;
}

// A time series whose values lie in an external file of `bytes` bytes, which
// holds no blocks on disk: a header print must not read it.
void writeSparseSeries(const fs::path& gifti, const fs::path& data, int vertices, long long bytes) {
  const int arrays = 10;
  const long long columns = bytes / (4LL * vertices * arrays);
  std::ofstream out(gifti);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GIFTI Version=\"1.0\" NumberOfDataArrays=\""
      << arrays << "\">\n";
  for (int i = 0; i < arrays; ++i) {
    out << "<DataArray Intent=\"NIFTI_INTENT_TIME_SERIES\" DataType=\"NIFTI_TYPE_FLOAT32\" "
           "ArrayIndexingOrder=\"RowMajorOrder\" Dimensionality=\"2\" Dim0=\""
        << vertices << "\" Dim1=\"" << columns
        << "\" Encoding=\"ExternalFileBinary\" Endian=\"LittleEndian\" ExternalFileName=\""
        << data.filename().string() << "\" ExternalFileOffset=\"" << 4LL * vertices * columns * i
        << "\"><Data></Data></DataArray>\n";
  }
  out << "</GIFTI>\n";
  std::ofstream(data).close();
  fs::resize_file(data, static_cast<uintmax_t>(4LL * vertices * columns * arrays));
}

// The files the jobs read, in every encoding, and the host's surfaces the
// time courses go onto.
struct Files {
  fs::path dir;
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string surface(int order, const Encoding& e) const {
    return path("sphere" + std::to_string(order) + "." + e.tag + ".surf.gii");
  }
  std::string series(const Encoding& e) const {
    return path(std::string("series.") + e.tag + ".time.gii");
  }
  std::string maps(const Encoding& e) const {
    return path(std::string("maps.") + e.tag + ".func.gii");
  }
  std::string srf() const { return path("sphere7.gz.surf.srf"); }
  std::string sparse() const { return path("sparse.time.gii"); }
};

constexpr int kVertices = 163842;  // an order-7 icosphere
constexpr int kVolumes = 100;
constexpr int kMaps = 50;

bool writeFiles(const Files& files) {
  for (int order : {7, 8}) {
    gifti_image* image = varnel_bench::icosphereGiftiImage(order);
    for (const Encoding& e : kEncodings) writeImage(image, files.surface(order, e), e);
    gifti_free_image(image);
  }
  gifti_image* series = valuesImage(kVertices, kVolumes, NIFTI_INTENT_TIME_SERIES);
  for (const Encoding& e : kEncodings) writeImage(series, files.series(e), e);
  gifti_free_image(series);
  gifti_image* maps = valuesImage(kVertices, kMaps, NIFTI_INTENT_ZSCORE);
  for (const Encoding& e : kEncodings) writeImage(maps, files.maps(e), e);
  gifti_free_image(maps);
  writeSparseSeries(files.sparse(), files.dir / "sparse.dat", kVertices, 1200LL * 1000 * 1000);
  // The host's current surface for the time courses.
  const char* other = std::getenv("VARNEL_BENCH_COMMAND");
  const std::string varnel = other != nullptr && *other != '\0' ? other : VARNEL_COMMAND;
  return timed({varnel, "--quiet", "import", files.surface(7, kEncodings[2])}) >= 0;
}

struct Job {
  std::string name;
  Command ours;
  Command yardstick;  // run in the folder of the files
  double target;      // at most this ratio; 0 for none
};

struct Ratios {
  double ours = 0, theirs = 0, ratio = 0, lowest = 0, highest = 0;
  bool ran = false;
};

Ratios runPairs(const Job& job, const std::string& folder, int pairs) {
  std::vector<double> ratios, ours, theirs;
  for (int p = 0; p < pairs; ++p) {
    const bool oursFirst = p % 2 == 0;
    const double a = oursFirst ? timed(job.ours) : 0.0;
    const double b = timed(job.yardstick, folder);
    const double c = oursFirst ? a : timed(job.ours);
    if (c < 0 || b < 0) return {};
    ours.push_back(c);
    theirs.push_back(b);
    ratios.push_back(c / b);
  }
  Ratios r;
  r.ours = median(ours);
  r.theirs = median(theirs);
  r.ratio = median(ratios);
  r.lowest = *std::min_element(ratios.begin(), ratios.end());
  r.highest = *std::max_element(ratios.begin(), ratios.end());
  r.ran = true;
  return r;
}

Command bareRead(const std::string& file) {
  return {"gifti_tool", "-infile", fs::path(file).filename().string(), "-gifti_test"};
}

double fileMiB(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0.0 : static_cast<double>(size) / 1048576.0;
}

// The least an import of external data can cost: it reads the inputs'
// bytes into memory as the bare read does, holds HELD more bytes (the
// host's table, the model) and writes WRITTEN of them over OUTPUT through
// the plug-in's writer; no decoding, no computing. Exit status 0 when done.
int floorRun(long long held, long long written, const std::string& output,
             const std::vector<std::string>& inputs) {
  std::vector<std::vector<char>> read;
  for (const std::string& input : inputs) {
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (in == nullptr) return 2;
    std::vector<char> bytes(static_cast<size_t>(fs::file_size(input)));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) return 2;
    read.push_back(std::move(bytes));
  }
  std::vector<char> model(static_cast<size_t>(std::max(held, 1LL)), 1);
  varnel::AtomicFileWriter out(output);
  for (long long left = written; left > 0;) {
    const long long piece = std::min<long long>(left, static_cast<long long>(model.size()));
    if (!out.writeBytes(model.data(), static_cast<uint64_t>(piece))) return 2;
    left -= piece;
  }
  return out.commit() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  self = fs::absolute(argv[0]).string();
  if (argc > 2 && std::strcmp(argv[1], "--peak-of") == 0) {
    std::printf("%ld\n", varnel_bench::peakOfChild(Command(argv + 2, argv + argc)));
    return 0;
  }
  if (argc > 5 && std::strcmp(argv[1], "--floor") == 0) {
    return floorRun(std::atoll(argv[2]), std::atoll(argv[3]), argv[4],
                    std::vector<std::string>(argv + 5, argv + argc));
  }
  gifti_set_verb(0);
  if (argc == 3 && std::strcmp(argv[1], "--files") == 0) {
    fs::create_directories(argv[2]);
    return writeFiles(Files{fs::absolute(argv[2])}) ? 0 : 2;
  }
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char pattern[] = "/tmp/varnel-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const Files files{pattern};
  std::printf("writing the files in %s\n", files.dir.c_str());
  if (!writeFiles(files)) return 2;
  // VARNEL_BENCH_COMMAND names another build's varnel to measure, an older one for a before and
  // after.
  const char* other = std::getenv("VARNEL_BENCH_COMMAND");
  const std::string varnel = other != nullptr && *other != '\0' ? other : VARNEL_COMMAND;
  const std::string folder = files.dir.string();

  std::vector<Job> jobs;
  for (const Encoding& e : kEncodings) {
    const bool external = e.code == GIFTI_ENCODING_EXTBIN;
    jobs.push_back({std::string("time-course import, 100 volumes, MTC saved, ") + e.name,
                    {varnel, "--quiet", "import", "--surface", files.srf(), files.series(e)},
                    bareRead(files.series(e)),
                    external ? 2.5 : 1.0});
    jobs.push_back({std::string("maps import, 50 maps, SMP file, ") + e.name,
                    {varnel, "--quiet", "import", files.maps(e)},
                    bareRead(files.maps(e)),
                    external ? 2.5 : 1.0});
    for (int order : {7, 8}) {
      jobs.push_back({std::string("surface import, ") + (order == 7 ? "163842" : "655362") +
                          " vertices, SRF file, " + e.name,
                      {varnel, "--quiet", "import", files.surface(order, e)},
                      bareRead(files.surface(order, e)),
                      external ? 3.0 : 1.5});
    }
  }
  const Encoding& gz = kEncodings[2];
  jobs.push_back({"show of the 100-volume GZipBase64Binary time series",
                  {varnel, "--quiet", "show", files.series(gz)},
                  bareRead(files.series(gz)),
                  1.5});
  jobs.push_back({"header print of the 100-volume time series / gifti_tool -no_data -show_gifti",
                  {varnel, "--quiet", "print", files.series(gz)},
                  {"gifti_tool", "-infile", fs::path(files.series(gz)).filename().string(),
                   "-no_data", "-show_gifti"},
                  1.5});

  bool met = true;
  std::printf("\n%-78s %8s %8s %6s %13s %6s\n", "job / gifticlib's bare read", "varnel s", "peer s",
              "ratio", "min-max", "target");
  for (const Job& job : jobs) {
    const Ratios r = runPairs(job, folder, pairs);
    if (!r.ran) {
      std::printf("%s: a run failed\n", job.name.c_str());
      return 2;
    }
    const bool ok = job.target == 0 || r.ratio <= job.target;
    met = met && ok;
    std::printf("%-78s %8.3f %8.3f %6.2f %6.2f-%-6.2f %6.2f%s\n", job.name.c_str(), r.ours,
                r.theirs, r.ratio, r.lowest, r.highest, job.target, ok ? "" : "  MISSED");
    std::fflush(stdout);
  }

  // Each GZip import against Workbench converting the same file to Base64.
  const std::string out = files.path("converted.gii");
  std::printf("\n%-78s %8s %8s\n", "import / wb_command -gifti-convert BASE64_BINARY", "varnel s",
              "wb s");
  for (const Job* job : {&jobs[8], &jobs[9], &jobs[10]}) {
    const std::string& input = job->ours.back();
    std::vector<double> ours, theirs;
    for (int p = 0; p < pairs; ++p) {
      ours.push_back(timed(job->ours));
      theirs.push_back(timed({"wb_command", "-gifti-convert", "BASE64_BINARY", input, out}));
    }
    const bool ok = median(ours) < median(theirs);
    met = met && ok;
    std::printf("%-78s %8.3f %8.3f%s\n", job->name.c_str(), median(ours), median(theirs),
                ok ? "" : "  MISSED");
  }

  // The least an external import can cost beside its bare read: the inputs' bytes read, the
  // output held and written, as the imports above held and wrote them.
  std::printf("\n%-78s %8s %8s %6s %13s\n",
              "least cost of an import: bytes read, output held and written / bare read", "floor s",
              "peer s", "ratio", "min-max");
  const Encoding& ext = kEncodings[3];
  struct Floor {
    std::string name, input, output;
    double held;  // bytes, beside what is read
  };
  const std::string series = files.series(ext);
  std::vector<Floor> floors = {{"time course, the host's table held, the MTC written", series,
                                series.substr(0, series.size() - 4) + ".mtc",
                                static_cast<double>(kVertices) * 4 * kVolumes}};
  for (int order : {7, 8}) {
    const std::string input = files.surface(order, ext);
    const std::string srf = input.substr(0, input.size() - 4) + ".srf";
    floors.push_back({std::string("surface, ") + (order == 7 ? "163842" : "655362") +
                          " vertices, its SRF held and written",
                      input, srf, fileMiB(srf) * 1048576.0});
  }
  for (const Floor& f : floors) {
    const long long written = static_cast<long long>(fileMiB(f.output) * 1048576.0 + 0.5);
    const Job job{f.name,
                  {self, "--floor", std::to_string(static_cast<long long>(f.held)),
                   std::to_string(written), files.path("floor.out"), f.input, f.input + ".dat"},
                  bareRead(f.input),
                  0};
    const Ratios r = runPairs(job, folder, pairs);
    if (!r.ran) {
      std::printf("%s: a run failed\n", job.name.c_str());
      return 2;
    }
    std::printf("%-78s %8.3f %8.3f %6.2f %6.2f-%-6.2f\n", job.name.c_str(), r.ours, r.theirs,
                r.ratio, r.lowest, r.highest);
    std::fflush(stdout);
  }

  // Peak memory, from the processes' own figures, against what they hold.
  std::printf("\n%-78s %8s %8s %6s %6s\n", "peak memory", "MiB", "of MiB", "times", "target");
  const double valuesMiB = static_cast<double>(kVertices) * 4 / 1048576.0;
  struct Peak {
    std::string name;
    Command command;
    double base;   // MiB the peak is measured against, 0: the peak itself
    double limit;  // times the base, or MiB without one
  };
  std::vector<Peak> peaks;
  for (const Encoding& e : kEncodings) {
    peaks.push_back({std::string("time-course import, ") + e.name,
                     {varnel, "--quiet", "import", "--surface", files.srf(), files.series(e)},
                     valuesMiB * kVolumes,
                     2.2});
    peaks.push_back({std::string("maps import, ") + e.name,
                     {varnel, "--quiet", "import", files.maps(e)},
                     valuesMiB * kMaps,
                     1.4});
    for (int order : {7, 8}) {
      const std::string input = files.surface(order, e);
      const std::string srf = input.substr(0, input.size() - 4) + ".srf";
      peaks.push_back({std::string("surface import, order ") + std::to_string(order) + ", " +
                           e.name + " (of the SRF written)",
                       {varnel, "--quiet", "import", input},
                       fileMiB(srf),
                       3.0});
    }
  }
  peaks.push_back({"show of the 100-volume GZipBase64Binary time series",
                   {varnel, "--quiet", "show", files.series(gz)},
                   0,
                   32});
  peaks.push_back({"header print of a series whose external data file holds 1.2 GB",
                   {varnel, "--quiet", "print", files.sparse()},
                   0,
                   20});
  for (const Peak& peak : peaks) {
    const double mib = static_cast<double>(varnel_bench::peakMemoryOf(self, peak.command)) / 1024.0;
    const double times = peak.base > 0 ? mib / peak.base : mib;
    const bool ok = mib > 0 && times <= peak.limit;
    met = met && ok;
    if (peak.base > 0) {
      std::printf("%-78s %8.1f %8.1f %6.2f %6.2f%s\n", peak.name.c_str(), mib, peak.base, times,
                  peak.limit, ok ? "" : "  MISSED");
    } else {
      std::printf("%-78s %8.1f %8s %6s %6.0f%s\n", peak.name.c_str(), mib, "", "", peak.limit,
                  ok ? "" : "  MISSED");
    }
    std::fflush(stdout);
  }
  std::error_code error;
  fs::remove_all(files.dir, error);
  return met ? 0 : 1;
}

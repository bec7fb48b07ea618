// Patches of interest over an order-7 mesh (163842 vertices).
// Import: a dense label array whose table has 36 entries against one of 10000
// entries; grouping in one pass makes both cost about the same.
// Export: a .poi file of 36 patches to .label.gii against gifticlib's bare
// ASCII write of the same two arrays and table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_support.h"
#include "gifti/gifti_image.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "poi/label_patches.h"
#include "poi/poi_codec.h"
#include "poi/poi_export.h"
#include "poi/poi_import.h"

namespace {

using varnel_bench::registerTimed;

using varnel_bench::MedianReporter;

namespace fs = std::filesystem;

// An icosphere of order n has 10 * 4^n + 2 vertices, so order 7 gives 10 * 16384 + 2 = 163842.
constexpr int kVertices = 163842;

// Returned by reference so that main can set it once the directory exists. Until then it is empty,
// and pathOf would give paths relative to the current directory.
fs::path& workDir() {
  static fs::path dir;
  return dir;
}

std::string pathOf(const std::string& name) { return (workDir() / name).string(); }

// A dense label image: every vertex labelled at random with one of `keys`
// keys, 0, 1, 2 ... or, scattered, far apart as colour codes are.
varnel::GiftiImagePtr labelImage(int keys, bool scattered = false) {
  const int dims[1] = {kVertices};
  // The last argument makes gifticlib allocate the array's data, which the loop below fills in
  // place.
  varnel::GiftiImagePtr image(
      gifti_create_image(1, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, 1, dims, 1));
  if (!image) std::abort();
  // A fixed seed gives the same labels on every run, so timings of different runs compare like
  // with like. With 36 keys a patch gets about 4551 vertices, with 10000 keys about 16.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> key(0, keys - 1);
  auto* labels = static_cast<int32_t*>(image->darray[0]->data);
  // Scattered keys run from 40961 (k = 0) through 42598 (k = 1) to 16409324 (k = 9999), which
  // still fits in 24 bits. Labels and table keys both go through this function, so every label has
  // its entry in the table.
  auto keyOf = [scattered](int k) { return scattered ? k * 1637 + 40961 : k; };
  for (int v = 0; v < kVertices; ++v) labels[v] = keyOf(key(random));
  giiLabelTable& table = image->labeltable;
  table.length = keys;
  // The table's arrays and strings come from calloc and strdup because gifticlib releases them
  // with free; memory from new must not be put here.
  table.key = static_cast<int*>(std::calloc(static_cast<size_t>(keys), sizeof(int)));
  table.label = static_cast<char**>(std::calloc(static_cast<size_t>(keys), sizeof(char*)));
  table.rgba = static_cast<float*>(std::calloc(4 * static_cast<size_t>(keys), sizeof(float)));
  for (int k = 0; k < keys; ++k) {
    table.key[k] = keyOf(k);
    table.label[k] = strdup(("patch " + std::to_string(k)).c_str());
    // Four floats per entry: entry k owns rgba[4k] to rgba[4k + 3], so entry 2 owns 8 to 11.
    for (int c = 0; c < 4; ++c) table.rgba[4 * k + c] = 0.5f;
  }
  return image;
}

// Copies the first array without checking its type or length, so it must hold kVertices int32
// values, as labelImage makes them.
std::vector<int32_t> labelsOf(const gifti_image& image) {
  const auto* data = static_cast<const int32_t*>(image.darray[0]->data);
  return std::vector<int32_t>(data, data + kVertices);
}

// 36 patches that share the mesh's vertices out among them.
varnel::POIFile exportPatches() {
  varnel::POIFile pois;
  pois.FileVersion = 2;
  pois.FromMeshFile = "S7_LH.srf";
  pois.NrOfMeshVertices = kVertices;
  pois.NrOfPOIs = 36;
  pois.FileName = pathOf("S7.poi");
  std::vector<std::vector<int32_t>> lists(36);
  // Patch i gets vertices i, i + 36, i + 72 and so on. As 163842 = 36 * 4551 + 6, patches 0 to 5
  // hold 4552 vertices and the others 4551.
  for (int v = 0; v < kVertices; ++v) lists[static_cast<size_t>(v % 36)].push_back(v);
  for (int i = 0; i < 36; ++i) {
    varnel::POIRecord r;
    r.NameOfPOI = "patch " + std::to_string(i);
    // Three bytes packed into one number, different for each patch: i = 35 gives 245, 128 and 220
    // from the high byte down. More than 37 patches would push i * 7 past 255 and out of its byte.
    r.ColorOfPOI = i * 7 * 65536 + 128 * 256 + 255 - i;
    r.NrOfVertices = static_cast<int32_t>(lists[static_cast<size_t>(i)].size());
    // The size and the first vertex are read before the list is moved from below; after the move
    // it can no longer be relied on.
    r.LabelVertex = lists[static_cast<size_t>(i)][0];
    r.Vertices.assign(std::move(lists[static_cast<size_t>(i)]));
    pois.Records.push_back(std::move(r));
  }
  return pois;
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/varnel-poi-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so the pattern has to be a writable array. workDir is set
  // from it before the first call of pathOf.
  if (mkdtemp(pattern) == nullptr) return 2;
  workDir() = pattern;
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) return 2;

  // The benchmark lambdas capture these images, the label vectors and the paths by reference, so
  // all of them must live in main until the benchmarks have run.
  const varnel::GiftiImagePtr small = labelImage(36);
  const varnel::GiftiImagePtr large = labelImage(10000);
  const varnel::GiftiImagePtr scattered = labelImage(10000, true);
  // Copied out once here, so that the grouping benchmarks do not time the copy.
  const std::vector<int32_t> smallLabels = labelsOf(*small), largeLabels = labelsOf(*large),
                             scatteredLabels = labelsOf(*scattered);
  const std::string smallGifti = pathOf("small.label.gii"), largeGifti = pathOf("large.label.gii");

  const varnel::POIFile patches = exportPatches();
  // The Export benchmark is given this file's path, so the file must be written before the
  // benchmarks run.
  if (!varnel::encodePOIFile(patches, patches.FileName)) return 2;
  // gifticlib's side: the very arrays and table the export writes, made once.
  const varnel::GiftiImagePtr bare = varnel::buildPOIImage(patches);
  if (!bare) return 2;
  const std::string bareOutput = pathOf("bare.label.gii");

  registerTimed(
      "GroupTable36",
      [&] {
        // Declared inside the lambda, so each call groups into an empty vector and the cost of
        // filling it is timed afresh.
        std::vector<varnel::POIRecord> records;
        std::string problem;
        return varnel::patchesFromLabels(smallLabels, nullptr, small->labeltable, records, problem);
      },
      benchmark::kMillisecond, 5, 9);
  registerTimed(
      "GroupTable10000",
      [&] {
        std::vector<varnel::POIRecord> records;
        std::string problem;
        return varnel::patchesFromLabels(largeLabels, nullptr, large->labeltable, records, problem);
      },
      benchmark::kMillisecond, 5, 9);
  registerTimed(
      "GroupTable10000Scattered",
      [&] {
        std::vector<varnel::POIRecord> records;
        std::string problem;
        return varnel::patchesFromLabels(scatteredLabels, nullptr, scattered->labeltable, records,
                                         problem);
      },
      benchmark::kMillisecond, 5, 9);
  registerTimed(
      "ImportTable36",
      [&] {
        // Emptied on each call, so that the log does not grow from one repetition to the next.
        ardanis::clearLog();
        return varnel::importPOIFromGifti(*small, smallGifti, false, false);
      },
      benchmark::kMillisecond, 3, 9);
  registerTimed(
      "ImportTable10000",
      [&] {
        ardanis::clearLog();
        return varnel::importPOIFromGifti(*large, largeGifti, false, false);
      },
      benchmark::kMillisecond, 3, 9);
  registerTimed(
      "Export",
      [&] {
        ardanis::clearLog();
        return varnel::exportPOIToGifti(patches.FileName, true, false);
      },
      benchmark::kMillisecond, 2, 9);
  registerTimed(
      "GiftiLibAsciiWrite",
      [&] { return gifti_write_image(bare.get(), bareOutput.c_str(), 1) == 0; },
      benchmark::kMillisecond, 2, 9);

  // Interleaved repetitions, so that a change of machine load hits both sides alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Placed right after the program name and before the user's own arguments, so a flag given on
  // the command line is parsed later and wins.
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Gives 0 instead of dividing by zero. A benchmark left out by a filter has no median, and
  // m[...] then inserts 0 for it, so its ratios print as 0.00.
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::map<std::string, double>& m = reporter.medians;
  std::printf(
      "grouping of %d labels: table of 10000 %.2f ms, of 36 %.2f ms, ratio %.2f "
      "(target <= 1.5)\n",
      kVertices, m["GroupTable10000"], m["GroupTable36"],
      ratio(m["GroupTable10000"], m["GroupTable36"]));
  std::printf("  the same with keys far apart: %.2f ms, ratio %.2f\n",
              m["GroupTable10000Scattered"],
              ratio(m["GroupTable10000Scattered"], m["GroupTable36"]));
  // Decimal megabytes. The error_code overload does not throw, so a file that was not written
  // counts as 0 MB.
  auto megabytes = [](const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0.0 : static_cast<double>(size) / 1e6;
  };
  // The sizes are those of the .poi files named after the two label paths, and must be read before
  // the directory is removed below.
  const double smallMB = megabytes(pathOf("small.label.poi"));
  const double largeMB = megabytes(pathOf("large.label.poi"));
  // The time per MB helps to tell the cost of writing a larger file from the cost of a larger
  // table.
  std::printf(
      "import to .poi: table of 10000 %.1f ms (%.2f MB written), of 36 %.1f ms (%.2f MB), "
      "ratio %.2f; per MB written %.1f and %.1f ms\n",
      m["ImportTable10000"], largeMB, m["ImportTable36"], smallMB,
      ratio(m["ImportTable10000"], m["ImportTable36"]), ratio(m["ImportTable10000"], largeMB),
      ratio(m["ImportTable36"], smallMB));
  std::printf("export %.1f ms, gifticlib's ASCII write %.1f ms, ratio %.2f (target <= 1.1)\n",
              m["Export"], m["GiftiLibAsciiWrite"], ratio(m["Export"], m["GiftiLibAsciiWrite"]));
  fs::remove_all(workDir());
  // The targets are only printed; a ratio above its target does not change the exit status.
  return 0;
}

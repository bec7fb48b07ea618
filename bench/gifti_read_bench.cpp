// The plug-in's GIFTI read (the file check, the search for old encoding names
// and external file names, then gifticlib) against gifticlib's read alone, on
// an order-7 icosphere (163842 vertices, 327680 triangles) written as
// GZipBase64Binary, as ASCII, and with the encoding names of gifticlib 1.08.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "bench/gifticlib_writer.h"
#include "gifti/gifti_read.h"
#include "srf/srf_export.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;

// The values serve as benchmark arguments and as indexes into kNames and the path array, so they
// must start at 0 and keep the order of kNames.
enum Variant { kGzip, kAscii, kOldNames };
const char* const kNames[] = {"GZipBase64Binary", "ASCII", "old encoding names"};

// Returns a reference into one shared array: writeVariants assigns the paths through it and the
// benchmarks look them up later. The index must be 0 to 2.
std::string& variantPath(int variant) {
  static std::string paths[3];
  return paths[variant];
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not matched again: "aa" with "a" to "ba" gives "baba". An empty search text would match
// everywhere and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Builds one image and writes it twice, then derives the third file from the GZip one by text
// replacement, so those two differ in attribute names but carry the same compressed data.
bool writeVariants(const fs::path& dir) {
  varnel::SRFFile sphere = varnel::icosphere(7);
  sphere.FileName = (dir / "ico7.srf").string();
  varnel::GiftiImagePtr image = varnel::buildSurfaceImage(sphere);
  if (!image) return false;
  variantPath(kAscii) = (dir / "ascii.surf.gii").string();
  variantPath(kGzip) = (dir / "gzip.surf.gii").string();
  variantPath(kOldNames) = (dir / "old.surf.gii").string();
  if (!varnel::writeGiftiImage(*image, variantPath(kAscii))) return false;
  // Changes the shared image in place, so the ASCII variant has to be written before this loop.
  for (int i = 0; i < image->numDA; ++i) image->darray[i]->encoding = GIFTI_ENCODING_B64GZ;
  if (!varnel::writeGiftiImage(*image, variantPath(kGzip))) return false;
  std::ifstream in(variantPath(kGzip), std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  text = replaceAll(text, "Encoding=\"GZipBase64Binary\"", "Encoding=\"GIFTI_ENCODING_B64GZ\"");
  text = replaceAll(text, "Endian=\"LittleEndian\"", "Endian=\"GIFTI_ENDIAN_LITTLE\"");
  // The temporary stream closes at the end of this statement, which flushes the file before a
  // benchmark opens it.
  std::ofstream(variantPath(kOldNames), std::ios::binary) << text;
  return true;
}

void BM_GiftiLibraryRead(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  state.SetLabel(kNames[variant]);
  for (auto _ : state) {
    varnel::GiftiImagePtr image(gifti_read_image(variantPath(variant).c_str(), 1));
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(BM_GiftiLibraryRead)
    ->Arg(kGzip)
    ->Arg(kAscii)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The image is destroyed inside the timed loop, as in BM_GiftiLibraryRead, so both figures include
// its release.
void BM_PluginRead(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  state.SetLabel(kNames[variant]);
  for (auto _ : state) {
    std::string problem;
    varnel::GiftiImagePtr image = varnel_bench::readGifti(variantPath(variant), problem);
    if (!image) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(BM_PluginRead)
    ->Arg(kGzip)
    ->Arg(kAscii)
    ->Arg(kOldNames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/varnel-read-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const bool written = writeVariants(dir);
  int status = written ? 0 : 1;
  if (written) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
  }
  // Runs after a failed writeVariants too, to clear files already written. With the error code
  // overload a failed removal neither throws nor changes the exit status.
  std::error_code error;
  fs::remove_all(dir, error);
  return status;
}

/*
 * Checks that writeGiftiOutline either writes a complete file or leaves things as they were. An
 * outline describes its arrays through callbacks, and each array hands its values to a sink, so a
 * wrong count or type shows up only while writing is under way.
 */
#include "gifti/gifti_stream_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "file_contents.h"
#include "gifti/gifti_image.h"
#include "host_fixture.h"

namespace varnel {
namespace {

// One float array of three values whose source hands over `given` values of `type`.
GiftiOutline outlineGiving(int numDim, GiftiEncoding encoding, std::vector<float> given,
                           bool asInts = false) {
  GiftiOutline outline;
  outline.arrayCount = 1;
  // Both lambdas capture by value, because they are called after this function has returned and
  // its arguments are gone.
  outline.array = [=](size_t) {
    GiftiArrayOutline array;
    array.intent = NIFTI_INTENT_NONE;
    array.datatype = NIFTI_TYPE_FLOAT32;
    array.numDim = numDim;
    // The sizes are 3, 1, 1, 1, 1, 1, so the array holds three values whatever numDim is.
    for (int d = 0; d < 6; ++d) array.dims[d] = d == 0 ? 3 : 1;
    array.encoding = encoding;
    array.values = [given, asInts](GiftiValueSink& sink) {
      if (!asInts) return sink.put(given.data(), given.size());
      // The array is outlined as FLOAT32, so handing the sink int32_t values is a mismatch of type
      // alone; the count stays right.
      const std::vector<int32_t> ints(given.begin(), given.end());
      return sink.put(ints.data(), ints.size());
    };
    return array;
  };
  return outline;
}

class StreamWriter : public HostTest {};

TEST_F(StreamWriter, AFileThatCannotBeWrittenAsOutlinedLeavesTheTargetAsItWas) {
  const struct {
    const char* what;
    GiftiOutline outline;
  } cases[] = {
      {"too few values", outlineGiving(1, GiftiEncoding::Ascii, {1, 2})},
      {"too many values", outlineGiving(1, GiftiEncoding::GZipBase64Binary, {1, 2, 3, 4})},
      {"values of another type", outlineGiving(1, GiftiEncoding::Base64Binary, {1, 2, 3}, true)},
      {"ASCII of six dimensions", outlineGiving(6, GiftiEncoding::Ascii, {1, 2, 3})},
      {"no arrays to make",
       [] {
         // Two arrays are announced, but the function that should describe them is left empty.
         GiftiOutline o;
         o.arrayCount = 2;
         return o;
       }()},
  };
  const std::string target = path("old.func.gii");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(target) << "old contents";
    EXPECT_FALSE(writeGiftiOutline(c.outline, target));
    EXPECT_EQ(fileText(target), "old contents");
    // Only the target may be in the folder; a second entry would be a partly written file left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  }
}

TEST_F(StreamWriter, AFolderThatCannotBeWrittenIsAFailure) {
  EXPECT_FALSE(writeGiftiOutline(outlineGiving(1, GiftiEncoding::Ascii, {1, 2, 3}),
                                 path("missing/out.func.gii")));
  // Six dimensions are refused as ASCII above but written as Base64, so the limit belongs to the
  // encoding.
  EXPECT_TRUE(writeGiftiOutline(outlineGiving(6, GiftiEncoding::Base64Binary, {1, 2, 3}),
                                path("out.func.gii")));
}

}  // namespace
}  // namespace varnel

// Writes a table of images twice, once with gifti_write_image and once with
// our streaming writer, and compares the two files byte for byte: generated
// images with awkward values, metadata and label tables, and the file of
// every export of ours for models that hold awkward values, in every
// encoding, with and without a structure, and whole exports of files in the
// form Workbench opens. The same program runs on Linux and, in the Windows
// build, under Wine, where gifticlib prints with mingw-w64's printf.
//   varnel_writer_oracle DIR   exit 0 when every file is the same; a file that
//                              differs is kept in DIR, its first difference
//                              printed
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/anatomical_structures.h"
#include "core/output_naming.h"
#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline_image.h"
#include "gifti/gifti_stream_writer.h"
#include "kinds/export_choices.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_export.h"
#include "mtc/mtc_io.h"
#include "poi/poi_codec.h"
#include "poi/poi_export.h"
#include "poi/poi_io.h"
#include "smp/smp_codec.h"
#include "smp/smp_export.h"
#include "smp/smp_io.h"
#include "srf/curvature_labels.h"
#include "srf/srf_export.h"
#include "tests/support/file_contents.h"
#include "tests/support/gifti_image_outline.h"
#include "tests/support/icosphere.h"

namespace {

using namespace varnel;
namespace fs = std::filesystem;

const GiftiEncoding kEncodings[] = {GiftiEncoding::Ascii, GiftiEncoding::Base64Binary,
                                    GiftiEncoding::GZipBase64Binary};

// Copies the bits with memcpy, which is defined where a pointer cast is not, so that NaN payloads
// and denormals can be given as constants: 0x3f800000 gives 1.0f and 1 the smallest denormal.
float fromBits(uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double doubleFromBits(uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Every float class: both NaNs, infinities, zeros, the smallest and largest
// denormals and normals, the largest float, and the ties of the sixth decimal.
std::vector<float> awkwardFloats() {
  // exportModels picks entries 0, 5, 11 and 13 of this list by index, so further values belong
  // after them.
  std::vector<float> v = {fromBits(0x7fc00000u),
                          fromBits(0xffc00000u),
                          fromBits(0x7f800001u),
                          fromBits(0xff912345u),
                          INFINITY,
                          -INFINITY,
                          0.0f,
                          -0.0f,
                          fromBits(1u),
                          fromBits(0x807fffffu),
                          FLT_MIN,
                          -FLT_MIN,
                          FLT_MAX,
                          -FLT_MAX,
                          0.0000005f,
                          -0.0000005f,
                          0.0000015f,
                          0.0000025f,
                          1.5e-6f,
                          2.5e-6f,
                          0.1234565f,
                          1.0f / 3.0f,
                          16777216.0f,
                          1e20f,
                          123456.789f,
                          -1.2345678e-7f};
  // Half a millionth and its odd multiples, near ties; the odd 128ths, exact
  // ties at the sixth decimal, which round to even; whole numbers up to the
  // largest float, and their neighbours.
  for (int k = 1; k < 40; k += 2) v.push_back(static_cast<float>(k) * 0.0000005f);
  // Odd 128ths are exact in binary and end in a 5 at the seventh decimal: 1/128 is 0.0078125 and
  // rounds to the even 0.007812, 3/128 is 0.0234375 and rounds to 0.023438.
  for (int j = 1; j < 600; j += 2) v.push_back(static_cast<float>(j) / 128.0f);
  // Exact as well, but past the tie: j = 1 gives -3.0009765625, which is -3.000977 to six
  // decimals.
  for (int j = 1; j < 40; j += 2) v.push_back(-static_cast<float>(j) / 1024.0f - 3.0f);
  // Runs over the powers of two from 1 to 2^126; the bound stops the doubling before it could
  // reach infinity. Each power comes with the float just above it and, negated, the one just
  // below.
  for (float big = 1.0f; big < FLT_MAX / 2; big *= 2) {
    v.push_back(big);
    v.push_back(std::nextafter(big, FLT_MAX));
    v.push_back(-std::nextafter(big, 0.0f));
  }
  while (v.size() % 3 != 0) v.push_back(0.5f);
  // The length must be a multiple of three, because generatedCases also lays the values out as
  // rows of three. The 747 values pushed above already are, so the padding acts only when the list
  // changes.
  return v;
}

// Bit patterns of every kind, NaNs of both signs among them.
std::vector<float> randomFloats(size_t count, uint64_t seed) {
  std::vector<float> v(count);
  for (float& x : v) {
    // A linear congruential step that wraps at 64 bits, so a seed gives the same values on each
    // platform and run. The upper half is taken because the low bits of such a generator repeat
    // after short periods.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    x = fromBits(static_cast<uint32_t>(seed >> 32));
  }
  return v;
}

// Nine values, so that generatedCases can write them both as one column and as three rows of
// three.
std::vector<int32_t> awkwardInts() {
  return {std::numeric_limits<int32_t>::min(),
          -1,
          0,
          1,
          std::numeric_limits<int32_t>::max(),
          -1056964608,
          1056964607,
          42,
          7};
}

// main calls image first and hands its result to ours, which writes to the given path and returns
// false when it could not. For the cases of outlineCase this order is required, since image fills
// what ours reads.
struct Case {
  std::string name;
  std::function<GiftiImagePtr()> image;  // written by gifticlib
  std::function<bool(const gifti_image&, const std::string&)> ours;
};

// gifticlib writes the image of an outline; we write the outline, or with
// `ours` the file that should come out the same.
Case outlineCase(std::string name, std::function<std::optional<GiftiOutline>()> outlineOf,
                 std::function<bool(const std::string&)> ours = nullptr) {
  // Both functions of the case share this slot: image stores the outline in it and ours writes the
  // same one. It lives on the heap because the functions run long after this call has returned and
  // are copied along with the case.
  auto outline = std::make_shared<std::optional<GiftiOutline>>();
  return {std::move(name),
          [outlineOf, outline] {
            *outline = outlineOf();
            // An outline that could not be made becomes a null image, which main counts as a
            // failed case.
            return *outline ? giftiImageOfOutline(**outline) : nullptr;
          },
          [outline, ours](const gifti_image&, const std::string& path) {
            if (ours) return ours(path);
            return *outline && writeGiftiOutline(**outline, path);
          }};
}

// The piece size decides only how the values are handed to our writer. The bytes written must not
// depend on it, as gifticlib's file of the same image does not.
bool writeOutlineOfImage(const gifti_image& image, const std::string& path, size_t piece) {
  return writeGiftiOutline(varnel_test::outlineOfImage(image, piece), path);
}

// The type and the single dimension are placeholders. The final 0 leaves the arrays without data,
// which setArray allocates once the real size is known.
GiftiImagePtr newImage(int arrays) {
  const int dims[1] = {1};
  GiftiImagePtr image(
      gifti_create_image(arrays, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, 1, dims, 0));
  image->compressed = 0;
  return image;
}

// Takes rows times columns values of four bytes each, whatever the type. A single column is stored
// as one dimension and more as two, so 747 by 1 gives dims of 747 and 0, and 249 by 3 gives 249
// and 3.
void setArray(gifti_image& image, int index, int intent, int datatype, const void* values, int rows,
              int columns, GiftiEncoding encoding) {
  giiDataArray& a = *image.darray[index];
  a.intent = intent;
  a.datatype = datatype;
  a.ind_ord = GIFTI_IND_ORD_ROW_MAJOR;
  a.num_dim = columns > 1 ? 2 : 1;
  a.dims[0] = rows;
  a.dims[1] = columns > 1 ? columns : 0;
  a.encoding = giftiCodeOfEncoding(encoding);
  a.endian = GIFTI_ENDIAN_LITTLE;
  a.nbyper = 4;
  a.nvals = static_cast<long long>(rows) * columns;
  // Sizes the buffer from nvals and nbyper, so both must be set before this call. The index is
  // passed as a list of one, to leave the other arrays alone.
  gifti_alloc_DA_data(&image, &index, 1);
  std::memcpy(a.data, values, static_cast<size_t>(a.nvals) * 4);
}

// The number of entries comes from keys, so names must be as long and rgba four times as long. The
// table called source only borrows the vectors' memory and must not be freed with gifticlib; the
// copy gives the image its own, which is why the vectors may go away afterwards.
void setLabels(gifti_image& image, const std::vector<int>& keys,
               const std::vector<std::string>& names, const std::vector<float>& rgba) {
  std::vector<char*> labels;
  for (const std::string& name : names) labels.push_back(const_cast<char*>(name.c_str()));
  giiLabelTable source{};
  source.length = static_cast<int>(keys.size());
  source.key = const_cast<int*>(keys.data());
  source.label = labels.data();
  source.rgba = const_cast<float*>(rgba.data());
  gifti_copy_LabelTable(&image.labeltable, &source);
}

void addSystem(giiDataArray& array, const double (&xform)[4][4], const char* space) {
  gifti_add_empty_CS(&array);
  giiCoordSystem& s = *array.coordsys[array.numCS - 1];
  // The image frees these texts itself, so it needs copies of its own rather than the caller's
  // literals.
  s.dataspace = gifti_strdup(space);
  s.xformspace = gifti_strdup(space);
  std::memcpy(s.xform, xform, sizeof s.xform);
}

std::string encodingName(GiftiEncoding e) { return giftiNameOfEncoding(e); }

// Adds cases without running them. main calls their functions after this one has returned, so the
// lambdas copy the values they use instead of referring to the locals here.
void generatedCases(std::vector<Case>& cases) {
  // Values: one and two dimensions, every encoding, pieces that split rows,
  // Base64 groups and compressed blocks anywhere.
  const std::vector<float> awkward = awkwardFloats();
  // 150000 floats make 50000 rows of three, 600000 bytes, so the data spans many pieces; the fixed
  // seed keeps a difference repeatable.
  const std::vector<float> random = randomFloats(150000, 29);
  const std::vector<int32_t> ints = awkwardInts();
  for (GiftiEncoding e : kEncodings) {
    // Pieces of 1 split every row of three. Pieces of 7 are 28 bytes, which leaves one byte over
    // from the three-byte Base64 groups. Pieces of 70000 pass the awkward values in one go and the
    // random ones as 70000, 70000 and 10000.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{70000}}) {
      const std::string suffix = encodingName(e) + "-piece-" + std::to_string(piece);
      auto ours = [piece](const gifti_image& image, const std::string& path) {
        return writeOutlineOfImage(image, path, piece);
      };
      cases.push_back({"awkward-floats-" + suffix,
                       [awkward, e] {
                         GiftiImagePtr image = newImage(2);
                         const int n = static_cast<int>(awkward.size());
                         setArray(*image, 0, NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_FLOAT32,
                                  awkward.data(), n, 1, e);
                         // The same values again, now as 249 rows of three, so that the layout of
                         // rows is compared as well as the digits.
                         setArray(*image, 1, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32,
                                  awkward.data(), n / 3, 3, e);
                         return image;
                       },
                       ours});
      cases.push_back({"random-floats-" + suffix,
                       [random, e] {
                         GiftiImagePtr image = newImage(1);
                         setArray(*image, 0, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, random.data(),
                                  static_cast<int>(random.size() / 3), 3, e);
                         return image;
                       },
                       ours});
      cases.push_back({"ints-" + suffix,
                       [ints, e] {
                         GiftiImagePtr image = newImage(2);
                         setArray(*image, 0, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, ints.data(),
                                  static_cast<int>(ints.size()), 1, e);
                         setArray(*image, 1, NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, ints.data(),
                                  3, 3, e);
                         return image;
                       },
                       ours});
    }
  }
  auto whole = [](const gifti_image& image, const std::string& path) {
    return writeOutlineOfImage(image, path, 1000);
  };
  const float one = 1.0f;
  // Metadata: none, empty names and values, long texts, many entries, texts
  // that are markup outside their CDATA sections.
  cases.push_back({"no-arrays-no-metadata", [] { return newImage(0); }, whole});
  cases.push_back({"metadata",
                   [one] {
                     GiftiImagePtr image = newImage(2);
                     // The last argument lets an entry replace one of the same name. The names
                     // added to the image here all differ, so none is lost.
                     gifti_add_to_meta(&image->meta, "empty", "", 1);
                     gifti_add_to_meta(&image->meta, "", "no name", 1);
                     gifti_add_to_meta(&image->meta, "long", std::string(100000, 'v').c_str(), 1);
                     gifti_add_to_meta(&image->meta, "<markup & \"quotes\">", "a\nb\tc <d/>", 1);
                     gifti_add_to_meta(&image->meta, "Grüße", "日本語", 1);
                     for (int i = 0; i < 2000; ++i) {
                       const std::string name = "entry " + std::to_string(i);
                       gifti_add_to_meta(&image->meta, name.c_str(), std::to_string(i).c_str(), 1);
                     }
                     setArray(*image, 0, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, &one, 1, 1,
                              GiftiEncoding::Ascii);
                     setArray(*image, 1, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, &one, 1, 1,
                              GiftiEncoding::Base64Binary);
                     gifti_add_to_meta(&image->darray[0]->meta, "", "", 1);
                     gifti_add_to_meta(&image->darray[1]->meta, "long",
                                       std::string(70000, 'w').c_str(), 1);
                     return image;
                   },
                   whole});
  // Label tables: one entry, negative and large keys, empty names, every
  // awkward colour, and many entries of random colours.
  cases.push_back({"label-one",
                   [one] {
                     GiftiImagePtr image = newImage(1);
                     setLabels(*image, {0}, {"Only"}, {1.0f, 0.0f, 0.0f, 1.0f});
                     // The four bytes of the float are copied unchanged into an int32 array, so
                     // the value written is 1065353216, the bit pattern of 1.0f. It need not be a
                     // key of the table.
                     setArray(*image, 0, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, &one, 1, 1,
                              GiftiEncoding::Base64Binary);
                     return image;
                   },
                   whole});
  cases.push_back({"label-awkward",
                   [awkward, one] {
                     GiftiImagePtr image = newImage(1);
                     std::vector<int> keys;
                     std::vector<std::string> names;
                     // Four floats to a colour make 186 entries of the 747 values, and the last
                     // three are left over. The keys run from -1056964608 in steps of 1000003 up
                     // to -871964053, and every third name, beginning with the first, is empty.
                     for (size_t i = 0; i < awkward.size() / 4; ++i) {
                       keys.push_back(static_cast<int>(i * 1000003) - 1056964608);
                       names.push_back(i % 3 == 0 ? "" : "label " + std::to_string(i));
                     }
                     std::vector<float> rgba(awkward.begin(),
                                             awkward.begin() + static_cast<long>(4 * keys.size()));
                     setLabels(*image, keys, names, rgba);
                     setArray(*image, 0, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, &one, 1, 1,
                              GiftiEncoding::Ascii);
                     return image;
                   },
                   whole});
  cases.push_back({"label-many",
                   [one] {
                     GiftiImagePtr image = newImage(1);
                     const std::vector<float> rgba = randomFloats(4 * 5000, 7);
                     std::vector<int> keys(5000);
                     std::vector<std::string> names(5000, "Unknown");
                     // The largest key is 4999 * 65536 = 327614464, which still fits an int. All
                     // the names are the same, so the entries differ by key and colour.
                     for (int i = 0; i < 5000; ++i) keys[static_cast<size_t>(i)] = i * 65536;
                     setLabels(*image, keys, names, rgba);
                     setArray(*image, 0, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, &one, 1, 1,
                              GiftiEncoding::GZipBase64Binary);
                     return image;
                   },
                   whole});
  // Coordinate systems: two, with every awkward double in the matrix.
  cases.push_back(
      {"coordinate-systems",
       [awkward] {
         GiftiImagePtr image = newImage(1);
         // Two rows of three take the first six awkward values, the four NaNs and the two
         // infinities.
         setArray(*image, 0, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, awkward.data(), 2, 3,
                  GiftiEncoding::Ascii);
         const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
         // Covers the largest finite doubles, the smallest denormal and normal, a negative zero,
         // NaNs of both signs, infinities and values near a tie at the sixth decimal.
         const double odd[4][4] = {{-DBL_MAX, DBL_MAX, doubleFromBits(1), -0.0},
                                   {doubleFromBits(0x7ff8000000000000ULL),
                                    doubleFromBits(0xfff8000000000000ULL), INFINITY, -INFINITY},
                                   {0.0000005, 0.0000015, 1e300, 2.5},
                                   {1.0 / 3.0, -2.0 / 3.0, 123456789.123456789, DBL_MIN}};
         addSystem(*image->darray[0], identity, "NIFTI_XFORM_TALAIRACH");
         addSystem(*image->darray[0], odd, "");
         return image;
       },
       whole});
}

// The file of each export, for models that hold awkward values.
struct ExportModels {
  SRFFile surface;
  SRFFile directColours;
  MTCFile timeCourse;
  MTCFile hostTimeCourse;  // the same, held in a vertex-major table
  std::vector<std::vector<float>> hostTable;
  // Points into the rows of hostTable, and hostTimeCourse.VertexTable points into this vector.
  // Neither may be resized once filled, and a copy of the struct would still refer to the
  // original's buffers.
  std::vector<const float*> hostRows;
  SMPFile maps;
  POIFile patches;
};

ExportModels exportModels() {
  ExportModels m;
  m.surface = icosphere(3, 80.0f);
  m.surface.FileName = "C:\\data\\S1_LH_WM_INFL1500.srf";
  // The coordinates are taken out, changed and assigned back as a whole. As many awkward values
  // replace the first x coordinates as both lists have room for; y and z stay those of the sphere.
  std::vector<float> x(m.surface.VertexX.begin(), m.surface.VertexX.end());
  const std::vector<float> awkward = awkwardFloats();
  std::copy_n(awkward.begin(), std::min(awkward.size(), x.size()), x.begin());
  m.surface.VertexX.assign(x);
  std::vector<int32_t> codes(static_cast<size_t>(m.surface.NrOfVertices));
  for (size_t v = 0; v < codes.size(); ++v) codes[v] = static_cast<int32_t>(v % 2);
  m.surface.VertexColors.assign(codes);
  // A NaN, negative infinity, -FLT_MIN and -FLT_MAX, against the ordinary colour on the next line.
  m.surface.ConvexColor = {awkward[0], awkward[5], awkward[11], awkward[13]};
  m.surface.ConcaveColor = {0.1f, 0.24f, 0.32f, 1.0f};

  m.directColours = m.surface;
  for (size_t v = 0; v < codes.size(); ++v) {
    // Every fifth vertex keeps a plain code, vertex 4 a 0 and vertex 9 a 1; the others get a
    // direct colour. Multiplying by an odd number modulo 2^24 gives different vertices different
    // colours: vertex 1 gets 0x3779b1.
    codes[v] = v % 5 == 4 ? static_cast<int32_t>(v % 2)
                          : kDirectColorBase + static_cast<int32_t>((v * 2654435761u) & 0xffffff);
  }
  // Replaces the colour 0 that the product gives vertex 0.
  codes[0] = kDirectColorBase + 0xff0000;
  m.directColours.VertexColors.assign(codes);

  const int32_t vertices = 1000, volumes = 7;
  MTCFile& t = m.timeCourse;
  t.FileVersion = 1;
  t.NrOfVertices = vertices;
  t.NrOfVolumes = volumes;
  t.TR = 2500.0f;
  t.FileName = "/data/run1.mtc";
  t.Data = randomFloats(static_cast<size_t>(vertices * volumes), 3);
  // Data is ordered volume after volume, so this start is the first value of the second volume.
  // The limit keeps the awkward values within that volume: 747 of its 1000 are overwritten.
  std::copy_n(awkward.begin(), std::min(awkward.size(), size_t{vertices}),
              t.Data.begin() + vertices);
  m.hostTimeCourse = t;
  // Leaves the table filled below as the only source of the values, so that its export cannot fall
  // back on the plain array.
  m.hostTimeCourse.Data.clear();
  m.hostTable.assign(static_cast<size_t>(vertices), std::vector<float>(volumes));
  for (size_t k = 0; k < static_cast<size_t>(vertices); ++k) {
    for (size_t v = 0; v < static_cast<size_t>(volumes); ++v) {
      // Turns the order round from volume after volume to a row per vertex: the value of vertex 2
      // in volume 3 is Data[3002] and goes to hostTable[2][3].
      m.hostTable[k][v] = t.Data[v * static_cast<size_t>(vertices) + k];
    }
    m.hostRows.push_back(m.hostTable[k].data());
  }
  // Moving the model keeps the buffers the table points into.
  m.hostTimeCourse.VertexTable = m.hostRows.data();

  SMPFile& s = m.maps;
  s.FileVersion = 5;
  s.NrOfVertices = 642;
  s.NrOfMaps = 3;
  s.FileName = "/data/S1_LH.smp";
  const int types[] = {1, 4, 11};
  for (int i = 0; i < 3; ++i) {
    SMPMap map;
    map.MapType = types[i];
    // Map 0 gets 25 and 0, map 1 gets -3 and 2147483647, map 2 gets -3 and 0, so a negative number
    // and the largest int32 both reach the output.
    map.DF1 = i == 0 ? 25 : -3;
    map.DF2 = i == 1 ? 2147483647 : 0;
    // A seed for each map, 11 to 13, so that two maps swapped by mistake would show. In map 0 the
    // awkward values then cover all 642 random ones.
    std::vector<float> values = randomFloats(642, static_cast<uint64_t>(i) + 11);
    if (i == 0)
      std::copy_n(awkward.begin(), std::min(awkward.size(), values.size()), values.begin());
    map.Data.assign(values);
    // In the host's code page, with what XML must escape.
    const char* mapNames[] = {"Caf\xe9 ]]> <t> & \"q\"", "", "Gyrus praecentralis"};
    map.MapName = mapNames[i];
    s.Maps.push_back(map);
  }

  POIFile& p = m.patches;
  p.FileVersion = 2;
  // Holds quotes, the ]]> that would end a CDATA section early, and a byte that is not UTF-8 by
  // itself.
  p.FromMeshFile = "\"S1_LH.srf\" ]]> caf\xe9";
  p.NrOfMeshVertices = 642;
  p.FileName = "/data/S1_LH.poi";
  const char* names[] = {"V1 ]]> <b>", "empty", "", "Caf\xe9"};
  const int32_t colours[] = {255 * 65536, 0, 0x123456, 0xffffff};
  for (int i = 0; i < 4; ++i) {
    POIRecord r;
    r.NameOfPOI = names[i];
    r.ColorOfPOI = colours[i];
    std::vector<int32_t> list;
    if (i != 1) {
      // Patch 1 stays empty; the others get 50, 150 and 200 vertices. 37 and 642 share no factor,
      // so no vertex comes twice within a patch, but patches overlap: vertex 0 is the first of
      // patch 0 and, at k = 52, also in patch 2. The dense export therefore meets vertices claimed
      // more than once.
      for (int k = 0; k < 50 * (i + 1); ++k) list.push_back((k * 37 + i) % 642);
    }
    r.NrOfVertices = static_cast<int32_t>(list.size());
    r.Vertices.assign(list);
    p.Records.push_back(r);
  }
  p.NrOfPOIs = 4;
  return m;
}

// The functions keep a reference to the models and run when main goes through the cases, so the
// models must live until that loop has ended.
void exportCases(std::vector<Case>& cases, const ExportModels& m) {
  using Outline = std::function<std::optional<GiftiOutline>(GiftiEncoding)>;
  const std::pair<std::string, Outline> exports[] = {
      {"surface", [&m](GiftiEncoding e) { return surfaceOutline(m.surface, e); }},
      {"time-course", [&m](GiftiEncoding e) { return timeCourseOutline(m.timeCourse, e); }},
      {"host-time-course",
       [&m](GiftiEncoding e) { return timeCourseOutline(m.hostTimeCourse, e); }},
      {"maps", [&m](GiftiEncoding e) { return surfaceMapOutline(m.maps, e); }},
      {"patches", [&m](GiftiEncoding e) { return poiOutline(m.patches, e); }},
      {"dense-patches",
       [&m](GiftiEncoding e) {
         // The call needs both variables, but their values are not looked at here. A refusal shows
         // as an empty outline, which fails the case.
         int64_t overlaps = 0;
         std::string problem;
         return densePOIOutline(m.patches, e, overlaps, problem);
       }},
      // A structure chosen for every output; on a surface it also replaces
      // the one the name marks.
      {"surface-structure",
       [&m](GiftiEncoding e) { return surfaceOutline(m.surface, e, "CortexRight"); }},
      {"time-course-structure",
       [&m](GiftiEncoding e) { return timeCourseOutline(m.timeCourse, e, "CortexLeft"); }},
      {"maps-structure",
       [&m](GiftiEncoding e) { return surfaceMapOutline(m.maps, e, "Cerebellum"); }},
      {"dense-patches-structure",
       [&m](GiftiEncoding e) {
         int64_t overlaps = 0;
         std::string problem;
         return densePOIOutline(m.patches, e, overlaps, problem, "CortexLeft");
       }},
  };
  for (const auto& [name, outlineOf] : exports) {
    for (GiftiEncoding e : kEncodings) {
      // The capture makes a named copy, because a lambda in C++17 cannot capture a structured
      // binding directly, and because the array of exports ends with this function.
      cases.push_back(outlineCase("export-" + name + "-" + encodingName(e),
                                  [outlineOf = outlineOf, e] { return outlineOf(e); }));
    }
  }
  struct Colours {
    const char* name;
    const SRFFile* surface;
    const char* structure;
  };
  for (const Colours& c : {Colours{"export-curvature-colours", &m.surface, ""},
                           Colours{"export-direct-colours", &m.directColours, ""},
                           Colours{"export-colours-structure", &m.directColours, "CortexLeft"}}) {
    // Copied out of the loop's entry, which is gone when the case runs. These outlines take no
    // encoding, so there is one case for each.
    const SRFFile* surface = c.surface;
    const std::string structure = c.structure;
    cases.push_back(outlineCase(
        c.name, [surface, structure] { return curvatureLabelOutline(*surface, structure); }));
  }
}

// Whole exports of files in the form Workbench opens as it is: the structure
// taken from each input's name, patches dense, time series named .func.gii.
// Each file written against gifticlib's of the outline of the same model with
// the structure named outright.
void workbenchExportCases(std::vector<Case>& cases, const ExportModels& m, const fs::path& dir) {
  using Export = std::function<bool(const std::string&, GiftiEncoding, const ExportChoices&)>;
  using Outline = std::function<std::optional<GiftiOutline>(GiftiEncoding)>;
  // exportFile runs a whole export from disk, which chooses its own output name; suffix is what is
  // needed to find that output again, and expected gives the outline that gifticlib writes for
  // comparison.
  struct WholeExport {
    std::string input;  // its name marks the structure
    Export exportFile;
    const char* suffix;
    Outline expected;
  };
  const fs::path inputs = dir / "inputs";
  const fs::path outputs = dir / "outputs";
  fs::create_directories(inputs);
  fs::create_directories(outputs);
  // The outlines below name the structure expected from each name: CortexLeft for hemi-L and LH,
  // CortexRight for RH.
  const std::string series = (inputs / "sub-01_hemi-L_run1.mtc").string();
  const std::string maps = (inputs / "S1_LH.smp").string();
  const std::string patches = (inputs / "S1_RH.poi").string();
  // If any input could not be saved, all the cases added here fail and are counted, and the rest
  // of the table still runs.
  const bool saved = encodeMTCFile(m.timeCourse, series) && encodeSMPFile(m.maps, maps) &&
                     encodePOIFile(m.patches, patches);
  // The models as the exports read them back, which the outlines read from.
  auto seriesRead = std::make_shared<MTCFile>(obtainMTCFile(series, true));
  // Shared pointers let the copied functions refer to one model, which lives as long as the cases
  // that use it.
  auto mapsRead = std::make_shared<SMPFile>(obtainSMPFile(maps, true));
  auto patchesRead = std::make_shared<POIFile>(obtainPOIFile(patches, true));
  const WholeExport exports[] = {
      {series,
       [](const std::string& in, GiftiEncoding e, const ExportChoices& c) {
         return exportTimeCourseToGifti(in, true, false, e, c);
       },
       kWorkbenchMetricSuffix,
       [seriesRead](GiftiEncoding e) { return timeCourseOutline(*seriesRead, e, "CortexLeft"); }},
      {maps,
       [](const std::string& in, GiftiEncoding e, const ExportChoices& c) {
         return exportSurfaceMapsToGifti(in, true, false, e, c);
       },
       ".func.gii",
       [mapsRead](GiftiEncoding e) { return surfaceMapOutline(*mapsRead, e, "CortexLeft"); }},
      {patches,
       [](const std::string& in, GiftiEncoding e, const ExportChoices& c) {
         return exportPOIToGifti(in, true, false, e, c);
       },
       ".label.gii",
       [patchesRead](GiftiEncoding e) {
         int64_t overlaps = 0;
         std::string problem;
         return densePOIOutline(*patchesRead, e, overlaps, problem, "CortexRight");
       }},
  };
  ExportChoices choices;
  choices.structure = kStructureFromName;
  choices.denseLabels = true;
  // Must be the suffix given for the time course above; otherwise the rename below looks for a
  // file that the export did not write.
  choices.timeSeriesSuffix = kWorkbenchMetricSuffix;
  for (const WholeExport& x : exports) {
    for (GiftiEncoding e : kEncodings) {
      const Outline expected = x.expected;
      const Export exportFile = x.exportFile;
      const std::string input = x.input;
      const std::string folder = outputs.string();
      const char* suffix = x.suffix;
      cases.push_back(outlineCase(
          "workbench-" + fs::path(input).filename().string() + "-" + encodingName(e),
          [expected, e] { return expected(e); },
          [=](const std::string& path) {
            // Covers both the export and the call of outputName, so that the two agree on the
            // folder.
            OutputFolderScope scope(folder);
            if (!saved || !exportFile(input, e, choices)) return false;
            std::error_code failed;
            // Moves the export to where main reads it and clears the name for the next encoding,
            // which uses the same one. With the error code a missing output fails this case
            // instead of throwing out of the program.
            fs::rename(outputName(input, suffix), path, failed);
            return !failed;
          }));
    }
  }
}

// The first difference of two files, with some text around it.
std::string firstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Starts up to 40 bytes before the difference: at byte 100 the text runs from 60 to 139. When
  // one file is the beginning of the other, at is the shorter length, so the start stays within
  // both and substr does not throw.
  const size_t from = at > 40 ? at - 40 : 0;
  std::ostringstream text;
  text << "byte " << at << " of " << a.size() << " and " << b.size() << ": gifticlib '"
       << a.substr(from, 80) << "', ours '" << b.substr(from, 80) << "'";
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: varnel_writer_oracle DIR\n");
    return 2;
  }
  gifti_set_verb(0);
  // Compressed bytes depend on the level, so gifticlib is set to the constant our side uses; with
  // another level the GZip cases could differ although the data agree.
  gifti_set_zlevel(kGZipLevel);
  const fs::path dir = argv[1];
  fs::create_directories(dir);
  std::vector<Case> cases;
  generatedCases(cases);
  const ExportModels models = exportModels();
  exportCases(cases, models);
  workbenchExportCases(cases, models, dir);

  int differing = 0;
  for (const Case& c : cases) {
    const std::string theirs = (dir / (c.name + ".gifticlib.gii")).string();
    const std::string ours = (dir / (c.name + ".ours.gii")).string();
    // Ours first: gifticlib adds its version entry to the image it writes.
    GiftiImagePtr image = c.image();
    // A null image ends here too, before gifticlib is asked to write it.
    if (!image || !c.ours(*image, ours)) {
      std::printf("%s: our writer did not write it\n", c.name.c_str());
      ++differing;
      continue;
    }
    if (gifti_write_image(image.get(), theirs.c_str(), 1) != 0) {
      std::printf("%s: gifticlib did not write it\n", c.name.c_str());
      ++differing;
      continue;
    }
    const std::string a = fileText(theirs);
    const std::string b = fileText(ours);
    if (a != b) {
      std::printf("%s: differs at %s\n", c.name.c_str(), firstDifference(a, b).c_str());
      ++differing;
      continue;
    }
    std::printf("%s: same %zu bytes\n", c.name.c_str(), a.size());
    fs::remove(theirs);
    fs::remove(ours);
  }
  std::printf("%zu files, %d differ\n", cases.size(), differing);
  return differing == 0 ? 0 : 1;
}

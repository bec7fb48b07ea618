// Every input describes a GIFTI image as gifticlib hands one to the importers
// after reading a file: any number of arrays of any intent, data type,
// dimensions and index order, with metadata, values (out-of-range triangle
// indices, label keys and node indices among them) and a label table with or
// without colours and texts. The classification picks the importer, which
// runs against the stand-in with or without a current surface and with its
// dialogs and number prompts answered or cancelled. An import that reports
// success must leave a file that reads back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "fuzz/fuzz_support.h"
#include "gifti/gifti_classification.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_report.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "mtc/mtc_codec.h"
#include "plugin/data_kinds.h"
#include "poi/poi_codec.h"
#include "smp/smp_codec.h"
#include "srf/srf_codec.h"

using namespace varnel;

namespace {

// Few values per array keep each run short; the shapes are what matters.
constexpr long long kMaxValuesPerArray = 4096;
constexpr uint32_t kMaxArrays = 8;
constexpr uint32_t kMaxLabels = 8;

const int kIntents[] = {NIFTI_INTENT_POINTSET,  NIFTI_INTENT_TRIANGLE,   NIFTI_INTENT_TIME_SERIES,
                        NIFTI_INTENT_LABEL,     NIFTI_INTENT_NODE_INDEX, NIFTI_INTENT_NONE,
                        NIFTI_INTENT_TTEST,     NIFTI_INTENT_FTEST,      NIFTI_INTENT_ZSCORE,
                        NIFTI_INTENT_CORREL,    NIFTI_INTENT_CHISQ,      NIFTI_INTENT_PVAL,
                        NIFTI_INTENT_SHAPE,     NIFTI_INTENT_VECTOR,     NIFTI_INTENT_GENMATRIX,
                        NIFTI_INTENT_RGB_VECTOR};

const int kDataTypes[] = {NIFTI_TYPE_FLOAT32, NIFTI_TYPE_INT32,  NIFTI_TYPE_FLOAT64,
                          NIFTI_TYPE_INT16,   NIFTI_TYPE_UINT8,  NIFTI_TYPE_INT8,
                          NIFTI_TYPE_UINT16,  NIFTI_TYPE_UINT32, NIFTI_TYPE_INT64,
                          NIFTI_TYPE_UINT64,  NIFTI_TYPE_RGB24,  NIFTI_TYPE_COMPLEX64};

const char* const kMetaNames[] = {"intent_p1", "intent_p2", "intent_p3", "Name",
                                  "AnatomicalStructurePrimary"};

template <class T, size_t N>
T pick(fuzz::FuzzInput& in, const T (&choices)[N]) {
  return choices[in.byte() % N];
}

// A C text without zero bytes, as gifticlib keeps the texts it reads.
std::string cText(fuzz::FuzzInput& in, size_t limit) {
  std::string t = in.text(limit);
  t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
  return t;
}

void addMetadata(fuzz::FuzzInput& in, giiMetaData& meta) {
  const uint32_t count = in.upTo(3);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string name = in.flag() ? pick(in, kMetaNames) : cText(in, 12);
    // Numbers mostly, so that degrees of freedom are found; now and then any text.
    const std::string value =
        in.flag() ? std::to_string(static_cast<int16_t>(in.value<uint16_t>())) : cText(in, 12);
    gifti_add_to_meta(&meta, name.c_str(), value.c_str(), 0);
  }
}

// Small numbers (indices near the vertex count, keys near the table's) or
// the input's own bytes, which give huge, negative and NaN values.
void fillValues(fuzz::FuzzInput& in, giiDataArray& array) {
  const size_t count = static_cast<size_t>(array.nvals);
  const size_t bytes = count * static_cast<size_t>(array.nbyper);
  if (in.byte() % 4 == 0) {
    in.fill(array.data, bytes);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const int8_t small = static_cast<int8_t>(in.byte() % 24) - 2;
    void* at = static_cast<char*>(array.data) + i * static_cast<size_t>(array.nbyper);
    switch (array.datatype) {
      case NIFTI_TYPE_FLOAT32: {
        const float v = small / 2.0f;
        std::memcpy(at, &v, sizeof v);
        break;
      }
      case NIFTI_TYPE_FLOAT64: {
        const double v = small / 2.0;
        std::memcpy(at, &v, sizeof v);
        break;
      }
      default: {
        // Little-endian integers of any width: the low byte and its sign.
        std::memset(at, small < 0 ? 0xFF : 0, static_cast<size_t>(array.nbyper));
        std::memcpy(at, &small, 1);
      }
    }
  }
}

bool addArray(fuzz::FuzzInput& in, giiDataArray& array) {
  array.intent = in.flag() ? pick(in, kIntents) : static_cast<int16_t>(in.value<uint16_t>());
  array.datatype = pick(in, kDataTypes);
  array.ind_ord = in.flag() ? GIFTI_IND_ORD_COL_MAJOR : GIFTI_IND_ORD_ROW_MAJOR;
  array.encoding = GIFTI_ENCODING_ASCII;
  array.endian = GIFTI_ENDIAN_LITTLE;
  array.num_dim = 1 + static_cast<int>(in.upTo(GIFTI_DARRAY_DIM_LEN - 1));
  long long nvals = 1;
  for (int k = 0; k < GIFTI_DARRAY_DIM_LEN; ++k) {
    array.dims[k] = 0;
    if (k >= array.num_dim) continue;
    // The first dimension counts vertices; the others are mostly 1 to 4.
    array.dims[k] = 1 + static_cast<int>(in.upTo(k == 0 ? 40 : 3));
    nvals *= array.dims[k];
  }
  if (nvals > kMaxValuesPerArray) return false;
  int swapsize = 0;
  gifti_datatype_sizes(array.datatype, &array.nbyper, &swapsize);
  if (array.nbyper <= 0) return false;
  array.nvals = nvals;
  array.data = std::calloc(static_cast<size_t>(nvals), static_cast<size_t>(array.nbyper));
  if (array.data == nullptr) return false;
  addMetadata(in, array.meta);
  fillValues(in, array);
  return true;
}

void addLabelTable(fuzz::FuzzInput& in, giiLabelTable& table) {
  const size_t n = in.upTo(kMaxLabels);
  const bool withColors = in.flag();
  table.length = static_cast<int>(n);
  table.key = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
  table.label = static_cast<char**>(std::calloc(n + 1, sizeof(char*)));
  table.rgba = withColors ? static_cast<float*>(std::calloc(4 * n + 1, sizeof(float))) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    table.key[i] = in.flag() ? static_cast<int8_t>(in.byte()) % 12 : in.value<int32_t>();
    if (in.byte() % 8 != 0) table.label[i] = strdup(cText(in, 16).c_str());
    if (withColors) {
      for (size_t c = 0; c < 4; ++c) {
        table.rgba[4 * i + c] = in.flag() ? (in.byte() % 5) / 4.0f : in.value<float>();
      }
    }
  }
}

GiftiImagePtr imageFromInput(fuzz::FuzzInput& in) {
  const int count = static_cast<int>(in.upTo(kMaxArrays));
  const int dims[1] = {1};
  GiftiImagePtr image(gifti_create_image(count, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, 1, dims, 0));
  if (!image) return nullptr;
  for (int i = 0; i < count; ++i) {
    if (!addArray(in, *image->darray[i])) return nullptr;
  }
  addMetadata(in, image->meta);
  if (in.flag()) addLabelTable(in, image->labeltable);
  return image;
}

// A surface of `vertices` vertices and no triangles, the host's current one.
void openSurfaceOf(int32_t vertices, const std::string& path) {
  SRFFile surface;
  surface.Version = 4.0f;
  surface.NrOfVertices = vertices;
  const std::vector<float> zeros(static_cast<size_t>(vertices), 0.0f);
  for (VertexArray<float>* a : {&surface.VertexX, &surface.VertexY, &surface.VertexZ,
                                &surface.NormalX, &surface.NormalY, &surface.NormalZ}) {
    a->assign(zeros);
  }
  surface.VertexColors.assign(std::vector<int32_t>(static_cast<size_t>(vertices), 0));
  std::string error;
  if (!encodeSRFFile(surface, path) || !ardanis::openSurface(path, error)) {
    fuzz::fuzzFailure("no current surface for the import: " + error);
  }
}

// True when the file an import says it made reads as its kind.
bool outputReads(GiftiImportKind kind, const std::string& giftiPath) {
  switch (kind) {
    case GiftiImportKind::Surface: {
      SRFFile m;
      return decodeSRFFile(nameWithSuffix(giftiPath, ".srf"), m) == SRFReadStatus::Ok;
    }
    case GiftiImportKind::TimeCourse: {
      MTCFile m;
      return decodeMTCFile(nameWithSuffix(giftiPath, ".mtc"), m) == MTCReadStatus::Ok;
    }
    case GiftiImportKind::SurfaceMap: {
      SMPFile m;
      return decodeSMPFile(nameWithSuffix(giftiPath, ".smp"), m) == SMPReadStatus::Ok;
    }
    case GiftiImportKind::Patches: {
      POIFile m;
      return decodePOIFile(nameWithSuffix(giftiPath, ".poi"), m);
    }
    case GiftiImportKind::Unsupported:
      break;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  ardanis::resetHost();
  const bool printToLogtab = in.flag();
  const bool openInHost = in.flag();
  const bool reverseWinding = in.flag();
  const bool withColors = in.flag();
  const bool withSurface = in.flag();
  const bool matchingSurface = in.flag();
  const int32_t otherVertexCount = static_cast<int32_t>(in.upTo(16));
  // Answers of the number prompts; once they are used up, the prompt is cancelled.
  for (uint32_t n = in.upTo(3); n > 0; --n) {
    ardanis::queueFloatAnswer(in.flag() ? static_cast<float>(in.byte() % 64) : in.value<float>());
  }
  // The file dialog (the surface a sparse patch set belongs to): a surface,
  // a file that is none, or cancelled.
  const std::string surfacePath = fuzz::workPath("surface.srf");
  const uint8_t dialog = in.byte() % 3;
  if (dialog == 1) ardanis::queueFileAnswer(surfacePath);
  if (dialog == 2) ardanis::queueFileAnswer(fuzz::workPath("missing.srf"));

  GiftiImagePtr image = imageFromInput(in);
  if (image) {
    const int32_t vertices =
        matchingSurface && image->numDA > 0 ? image->darray[0]->dims[0] : otherVertexCount;
    if (withSurface || dialog == 1) openSurfaceOf(vertices, surfacePath);
    if (!withSurface) ardanis::closeSurface();

    const std::string path = fuzz::workPath("input.gii");
    reportGiftiHeader(image.get(), false, true, path);
    giftiIntentSet(*image);
    const GiftiImportKind kind = classifyGiftiImage(*image);
    const DataKind* importer = dataKind(static_cast<int>(kind));
    if (importer != nullptr && importer->importFile != nullptr) {
      const ImportRequest request{*image,     path,           printToLogtab,
                                  openInHost, reverseWinding, withColors ? image.get() : nullptr};
      if (importer->importFile(request) && !outputReads(kind, path)) {
        fuzz::fuzzFailure("an import that succeeded left no readable file");
      }
    }
  }
  image.reset();
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

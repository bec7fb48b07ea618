// Every input fills one of the host's records as a host might hand it out:
// any counts, null pointers where arrays belong, texts without their zero
// byte. The arrays behind the pointers are allocated to what the counts
// claim, up to a cap; beyond it the pointers are null. The conversion must
// fail cleanly or give a model that holds exactly what the record holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_host.h"
#include "poi/poi_host.h"
#include "smp/smp_host.h"
#include "srf/srf_host.h"

using namespace varnel;

namespace {

// Bounds the memory and time of one run, whatever counts the input claims.
constexpr int32_t kMaxBackedValues = 4096;

// A count: mostly small, now and then any 32-bit number.
int32_t count(fuzz::FuzzInput& in) {
  // A first byte divisible by 4 takes the next four bytes as they are, negative numbers included;
  // any other gives 0 to 24.
  return in.byte() % 4 == 0 ? in.value<int32_t>() : static_cast<int32_t>(in.upTo(24));
}

// Null for a claim that is zero, negative or above the cap, and for about one in eight of the
// rest, so that the conversions also meet missing arrays. The claim is 64-bit so that callers can
// pass products that would overflow an int32_t. The caller owns the array and must keep it while a
// model may borrow it.
template <class T>
std::unique_ptr<T[]> backing(fuzz::FuzzInput& in, int64_t claimed) {
  if (claimed <= 0 || claimed > kMaxBackedValues || in.byte() % 8 == 0) return nullptr;
  std::unique_ptr<T[]> values(new T[static_cast<size_t>(claimed)]);
  in.fill(values.get(), static_cast<size_t>(claimed) * sizeof(T));
  return values;
}

// strnlen stops at the limit, so a field without a zero byte is read no further than that. A
// smaller limit than N serves fields of which the model keeps less than the whole.
template <size_t N>
std::string fieldText(const char (&field)[N], size_t limit = N) {
  return std::string(field, strnlen(field, limit));
}

// Compares bytes, not numbers, because the input may hold NaN, which never equals itself. Empty
// arrays skip memcmp, as their pointers may be null.
template <class T>
bool sameArray(const T* data, size_t size, const T* expected, size_t expectedSize) {
  return size == expectedSize && (size == 0 || std::memcmp(data, expected, size * sizeof(T)) == 0);
}

// Builds a surface record, converts it and compares the model with the record. The backing arrays
// are locals that outlive the model, which borrows them.
void surfaceRecord(fuzz::FuzzInput& in) {
  HostSRF record{};
  // Raw bytes go in first, so every field holds input data; the counts and pointers must then be
  // overwritten, or the conversion would follow random addresses.
  in.fill(&record, sizeof record);
  record.nrOfVertices = count(in);
  record.nrOfTriangles = count(in);
  std::unique_ptr<float[]> coordinates[6];
  float** targets[6] = {&record.vertexX, &record.vertexY, &record.vertexZ,
                        &record.normalX, &record.normalY, &record.normalZ};
  for (int i = 0; i < 6; ++i) {
    coordinates[i] = backing<float>(in, record.nrOfVertices);
    *targets[i] = coordinates[i].get();
  }
  std::unique_ptr<int32_t[]> colors = backing<int32_t>(in, record.nrOfVertices);
  record.vertexColors = colors.get();
  // Three indices per triangle, multiplied in 64 bits: 1,000,000,000 triangles claim 3,000,000,000
  // values, which no int32_t holds, and so get a null pointer from the cap.
  std::unique_ptr<int32_t[]> triangles =
      backing<int32_t>(in, static_cast<int64_t>(record.nrOfTriangles) * 3);
  record.triangles = triangles.get();
  // The host's name is a C text; a null one stands for none.
  const std::string name = in.text(300).c_str();
  record.fileName = in.flag() ? name.c_str() : nullptr;

  const SRFFile model = srfFileFromHost(record);
  // A refusal is accepted for any record here, but it must leave the marker version in the model.
  if (model.NotObtained) {
    if (model.Version != kSRFNotObtained) fuzz::fuzzFailure("a refused surface keeps a version");
    return;
  }
  const size_t nV = static_cast<size_t>(record.nrOfVertices);
  const size_t nT = static_cast<size_t>(record.nrOfTriangles);
  bool same =
      model.NrOfVertices == record.nrOfVertices && model.NrOfTriangles == record.nrOfTriangles &&
      model.FileName == (record.fileName != nullptr ? name : std::string()) &&
      sameArray(model.VertexColors.data(), model.VertexColors.size(), record.vertexColors, nV) &&
      sameArray(model.Triangles.data(), model.Triangles.size(), record.triangles, 3 * nT);
  const VertexArray<float>* arrays[6] = {&model.VertexX, &model.VertexY, &model.VertexZ,
                                         &model.NormalX, &model.NormalY, &model.NormalZ};
  for (int i = 0; i < 6; ++i) {
    same = same && sameArray(arrays[i]->data(), arrays[i]->size(), *targets[i], nV);
  }
  // Equality with the record is not enough: an accepted surface must have each index within its
  // vertices. With 3 vertices, 0 to 2 pass, while -1 or 3 means the conversion should have
  // refused.
  for (size_t t = 0; same && t < 3 * nT; ++t) {
    same = record.triangles[t] >= 0 && record.triangles[t] < record.nrOfVertices;
  }
  if (!same) fuzz::fuzzFailure("the surface model is not the host's surface");
}

// The record comes with a table of one row per vertex, each row holding that vertex's value for
// each volume. A table may be missing, and single rows may be null.
void timeCourseRecord(fuzz::FuzzInput& in) {
  HostMTC record{};
  in.fill(&record, sizeof record);
  record.nrOfVertices = count(in);
  record.nrOfVolumes = count(in);
  std::vector<std::unique_ptr<float[]>> rows;
  std::vector<const float*> table;
  const bool withTable = in.byte() % 8 != 0;
  // The product is taken in 64 bits, since two 32-bit counts can overflow an int32_t.
  const int64_t values = static_cast<int64_t>(record.nrOfVertices) * record.nrOfVolumes;
  if (withTable && record.nrOfVertices > 0 && record.nrOfVertices <= kMaxBackedValues &&
      values <= kMaxBackedValues) {
    for (int32_t k = 0; k < record.nrOfVertices; ++k) {
      rows.push_back(backing<float>(in, record.nrOfVolumes));
      table.push_back(rows.back().get());
    }
  }
  // An empty vector's data() need not be null, so a missing table is passed as null explicitly.
  const float* const* tableData = table.empty() ? nullptr : table.data();

  const MTCFile model = mtcFileFromHost(record, tableData);
  if (model.NotObtained) {
    // A refusal is justified by a negative count, too many values, a missing table or a null row.
    // With zero values the table may be missing, so a refusal of such an empty time course is a
    // finding.
    bool backed = record.nrOfVertices >= 0 && record.nrOfVolumes >= 0 &&
                  values <= kMaxBackedValues &&
                  (values == 0 || table.size() == static_cast<size_t>(record.nrOfVertices));
    for (const float* row : table) backed = backed && row != nullptr;
    if (backed) fuzz::fuzzFailure("a time course the host fully holds is refused");
    return;
  }
  bool same = model.NrOfVertices == record.nrOfVertices &&
              model.NrOfVolumes == record.nrOfVolumes &&
              model.FileName == fieldText(record.mtcFileName) &&
              model.PRTFileName == fieldText(record.prtFileName) &&
              model.VTCFileName == fieldText(record.vtcFileName) &&
              model.Data.size() == static_cast<size_t>(values);
  const size_t nV = static_cast<size_t>(record.nrOfVertices);
  // The model stores volume after volume, while the host's table has a row per vertex, so the
  // indices swap. With nV = 3, value 7 belongs to vertex 7 % 3 = 1 and volume 7 / 3 = 2. With no
  // vertices the loop does not run, so nothing is divided by zero.
  for (size_t i = 0; same && i < model.Data.size(); ++i) {
    same = std::memcmp(&model.Data[i], &tableData[i % nV][i / nV], sizeof(float)) == 0;
  }
  if (!same) fuzz::fuzzFailure("the time-course model is not the host's time course");
}

// What the host hands out for each map or patch index, filled from the input.
struct HandedOut {
  // The callbacks have the host's signature and cannot be passed the input, so they find it here;
  // it must be set before a conversion starts.
  fuzz::FuzzInput* in = nullptr;
  int32_t vertices = 0;  // of each map
  // maps and mapValues share their index, as do patches and patchVertices; a null array still
  // takes its place.
  std::vector<HostSMP> maps;
  std::vector<HostPOI> patches;
  // Shares no index with maps, since a map without a name adds nothing. Growing the vector moves
  // the owning pointers but not the buffers, so addresses already handed out stay valid.
  std::vector<std::unique_ptr<char[]>> names;
  std::vector<std::unique_ptr<float[]>> mapValues;
  std::vector<std::unique_ptr<int32_t[]>> patchVertices;
};

HandedOut& handedOut() {
  static HandedOut state;
  return state;
}

// Stands in for the host's map callback: fills the caller's record, keeps a copy for the later
// comparison and returns the values, which stay owned by HandedOut.
float* fuzzMapOfCurrentSurface(int index, HostSMP* record) {
  HandedOut& h = handedOut();
  fuzz::FuzzInput& in = *h.in;
  in.fill(record, sizeof *record);
  // The name's room is the host's, kHostMapNameCapacity bytes, maybe without a zero byte.
  record->name = nullptr;
  if (in.byte() % 8 != 0) {
    h.names.emplace_back(new char[kHostMapNameCapacity]);
    in.fill(h.names.back().get(), kHostMapNameCapacity);
    record->name = h.names.back().get();
  }
  h.mapValues.push_back(backing<float>(in, h.vertices));
  // Maps must be requested once each as 0, 1, 2 and so on; otherwise the kept copies would not
  // line up with the model's maps.
  if (static_cast<size_t>(index) != h.maps.size()) fuzz::fuzzFailure("maps asked out of order");
  h.maps.push_back(*record);
  return h.mapValues.back().get();
}

// Works like the map callback, except that each patch brings its own vertex count, which sizes its
// array.
int* fuzzPatch(int index, HostPOI* record) {
  HandedOut& h = handedOut();
  fuzz::FuzzInput& in = *h.in;
  in.fill(record, sizeof *record);
  record->nrOfVertices = count(in);
  h.patchVertices.push_back(backing<int32_t>(in, record->nrOfVertices));
  if (static_cast<size_t>(index) != h.patches.size()) {
    fuzz::fuzzFailure("patches asked out of order");
  }
  h.patches.push_back(*record);
  return h.patchVertices.back().get();
}

void mapsRecord(fuzz::FuzzInput& in) {
  HostSMPList record{};
  in.fill(&record, sizeof record);
  record.nrOfMaps = count(in);
  record.nrOfVertices = count(in);
  // The map callback sizes its arrays by this number, so it has to be set before the conversion
  // calls it.
  handedOut().vertices = record.nrOfVertices;

  const SMPFile model = smpFileFromHost(record);
  const bool converted = !model.NotObtained;
  const HandedOut& h = handedOut();
  // Checked before the refusal is handled, so even a refused model must carry the file name.
  if (model.FileName != fieldText(record.fileName)) fuzz::fuzzFailure("the maps' file name");
  if (!converted) {
    // A conversion that stopped at a bad map has asked for fewer maps than the record counts,
    // which makes the refusal acceptable.
    const bool backed = record.nrOfMaps >= 0 && record.nrOfMaps <= kMaxHostMaps &&
                        record.nrOfVertices >= 0 && record.nrOfVertices <= kMaxBackedValues &&
                        h.maps.size() == static_cast<size_t>(record.nrOfMaps);
    bool complete = backed;
    for (size_t i = 0; complete && i < h.maps.size(); ++i) {
      complete =
          h.maps[i].name != nullptr && (h.mapValues[i] != nullptr || record.nrOfVertices == 0);
    }
    if (complete) fuzz::fuzzFailure("maps the host fully holds are refused");
    return;
  }
  bool same = model.NrOfMaps == record.nrOfMaps && model.NrOfVertices == record.nrOfVertices &&
              model.Maps.size() == h.maps.size();
  for (size_t i = 0; same && i < model.Maps.size(); ++i) {
    const SMPMap& map = model.Maps[i];
    const HostSMP& host = h.maps[i];
    // Map names are read to one byte less than their capacity, unlike the record's text fields.
    // The data pointers themselves must match: the model borrows the map's values rather than
    // copying them.
    same = map.MapType == host.mapType &&
           map.MapName == std::string(host.name, strnlen(host.name, kHostMapNameCapacity - 1)) &&
           map.DF1 == host.dof1 && map.DF2 == host.dof2 &&
           map.Data.data() == h.mapValues[i].get() &&
           map.Data.size() == static_cast<size_t>(record.nrOfVertices);
  }
  if (!same) fuzz::fuzzFailure("the map model is not the host's maps");
}

void patchesRecord(fuzz::FuzzInput& in) {
  HostPOIList list{};
  in.fill(&list, sizeof list);
  // A host holds the patches it counts: beyond the cap it would hand out
  // billions of empty ones, which is slow but not wrong.
  list.nrOfPOIs = count(in);
  // Only counts above the cap are reduced, for example 10000 to 1808; negative ones stay, so that
  // the conversion has to refuse them.
  if (list.nrOfPOIs > kMaxBackedValues) list.nrOfPOIs %= kMaxBackedValues;
  const int32_t meshVertices = count(in);

  const POIFile model = poiFileFromHost(list, meshVertices);
  const bool converted = !model.NotObtained;
  const HandedOut& h = handedOut();
  if (!converted) {
    // The mesh's vertex count plays no part here, so refusing complete patches because of it, even
    // a negative one, is a finding.
    bool complete = list.nrOfPOIs >= 0 && h.patches.size() == static_cast<size_t>(list.nrOfPOIs);
    int64_t total = 0;
    for (size_t i = 0; complete && i < h.patches.size(); ++i) {
      total += h.patches[i].nrOfVertices;
      complete = h.patches[i].nrOfVertices >= 0 &&
                 (h.patchVertices[i] != nullptr || h.patches[i].nrOfVertices == 0) &&
                 total <= INT32_MAX;
    }
    if (complete) fuzz::fuzzFailure("patches the host fully holds are refused");
    return;
  }
  bool same = model.NrOfPOIs == list.nrOfPOIs && model.NrOfMeshVertices == meshVertices &&
              model.FileName == fieldText(list.fileName) &&
              model.Records.size() == h.patches.size();
  for (size_t i = 0; same && i < model.Records.size(); ++i) {
    const POIRecord& r = model.Records[i];
    const HostPOI& host = h.patches[i];
    // Names and info texts are compared up to kPOITextLimit, and the vertex list by address, since
    // the model must borrow it.
    same = r.NrOfVertices == host.nrOfVertices &&
           r.NameOfPOI == fieldText(host.nameOfPOI, kPOITextLimit) &&
           r.InfoTextFile == fieldText(host.infoTextFile, kPOITextLimit) &&
           r.ColorOfPOI == host.colorOfPOI && r.LabelVertex == host.labelVertex &&
           r.Vertices.data() == h.patchVertices[i].get() &&
           r.Vertices.size() == static_cast<size_t>(host.nrOfVertices);
  }
  if (!same) fuzz::fuzzFailure("the patch model is not the host's patches");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  // The maps and patches come from the input, not from the stand-in.
  HostCallbackTable& table = hostCallbackTable();
  table.entries[static_cast<int>(CallbackId::ktGetSMPOfCurrentSRF)] =
      reinterpret_cast<HostEntry>(&fuzzMapOfCurrentSurface);
  table.entries[static_cast<int>(CallbackId::ktGetPOI)] = reinterpret_cast<HostEntry>(&fuzzPatch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  // Drops whatever an earlier run handed out, so that the first index asked for is 0 again.
  handedOut() = HandedOut();
  handedOut().in = &in;
  ardanis::clearLog();
  // The first byte picks the record: 6 gives 6 % 4 = 2, the maps. An empty input reads as zero and
  // so tests an empty surface.
  switch (in.byte() % 4) {
    case 0:
      surfaceRecord(in);
      break;
    case 1:
      timeCourseRecord(in);
      break;
    case 2:
      mapsRecord(in);
      break;
    default:
      patchesRecord(in);
  }
  // Frees the arrays and clears the pointer to the local input before it goes out of scope; the
  // models that borrowed them are already gone.
  handedOut() = HandedOut();
  ardanis::clearLog();
  return 0;
}

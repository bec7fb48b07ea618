#include "host/cli/show_command.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "core/file_kinds.h"
#include "gifti/gifti_read.h"
#include "host/cli/dialog_file.h"
#include "host/cli/file_outcomes.h"
#include "host/cli/shown_fields.h"
#include "mtc/mtc_codec.h"
#include "poi/poi_codec.h"
#include "smp/map_types.h"
#include "smp/smp_codec.h"
#include "srf/srf_codec.h"

namespace varnel_cli {
namespace {

// Count, range, mean and the values that are no finite number.
class ValueSummary {
 public:
  void take(double value) {
    ++count_;
    if (!std::isfinite(value)) {
      ++nonFinite_;
      return;
    }
    minimum_ = std::min(minimum_, value);
    maximum_ = std::max(maximum_, value);
    sum_ += value;
  }
  Shown shown() const {
    Shown s = Shown::group();
    s.add("Count", Shown::integer(static_cast<int64_t>(count_)));
    const bool any = count_ > nonFinite_;
    const double none = std::numeric_limits<double>::quiet_NaN();
    s.add("Minimum", Shown::number(any ? minimum_ : none));
    s.add("Maximum", Shown::number(any ? maximum_ : none));
    s.add("Mean", Shown::number(any ? sum_ / static_cast<double>(count_ - nonFinite_) : none, 7));
    s.add("NonFinite", Shown::integer(static_cast<int64_t>(nonFinite_)));
    return s;
  }

 private:
  size_t count_ = 0, nonFinite_ = 0;
  double minimum_ = std::numeric_limits<double>::infinity();
  double maximum_ = -std::numeric_limits<double>::infinity();
  double sum_ = 0;
};

template <class T>
Shown summaryOf(const T* values, size_t count) {
  ValueSummary summary;
  for (size_t i = 0; i < count; ++i) summary.take(static_cast<double>(values[i]));
  return summary.shown();
}

Shown rgba(const varnel::RGBAColor& c) {
  Shown s = Shown::group();
  s.add("Red", Shown::number(c.red));
  s.add("Green", Shown::number(c.green));
  s.add("Blue", Shown::number(c.blue));
  s.add("Alpha", Shown::number(c.alpha));
  return s;
}

Shown rgb(int64_t red, int64_t green, int64_t blue) {
  Shown s = Shown::group();
  s.add("Red", Shown::integer(red));
  s.add("Green", Shown::integer(green));
  s.add("Blue", Shown::integer(blue));
  return s;
}

Shown rgb(const varnel::RGBBytes& c) { return rgb(c.red, c.green, c.blue); }

bool showSRF(const std::string& path, Shown& s, std::string& problem) {
  varnel::SRFFile m;
  const varnel::SRFReadStatus status = varnel::decodeSRFFile(path, m);
  if (status == varnel::SRFReadStatus::UnsupportedVersion) {
    problem = "SRF file version is not supported (only 3.0 to 4.0 are read)";
    return false;
  }
  if (status == varnel::SRFReadStatus::Unreadable) {
    problem = "cannot be read: it ends before what its counts announce, or a count is negative";
    return false;
  }
  s.add("Version", Shown::number(m.Version));
  s.add("Reserved", Shown::integer(m.Reserved));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfTriangles", Shown::integer(m.NrOfTriangles));
  s.add("MeshCenterX", Shown::number(m.MeshCenterX));
  s.add("MeshCenterY", Shown::number(m.MeshCenterY));
  s.add("MeshCenterZ", Shown::number(m.MeshCenterZ));
  const size_t n = m.VertexX.size();
  s.add("VertexX", summaryOf(m.VertexX.data(), n));
  s.add("VertexY", summaryOf(m.VertexY.data(), n));
  s.add("VertexZ", summaryOf(m.VertexZ.data(), n));
  s.add("NormalX", summaryOf(m.NormalX.data(), n));
  s.add("NormalY", summaryOf(m.NormalY.data(), n));
  s.add("NormalZ", summaryOf(m.NormalZ.data(), n));
  s.add("ConvexColor", rgba(m.ConvexColor));
  s.add("ConcaveColor", rgba(m.ConcaveColor));
  int64_t convex = 0, concave = 0, direct = 0;
  for (size_t i = 0; i < m.VertexColors.size(); ++i) {
    const int32_t code = m.VertexColors.data()[i];
    (code == 0 ? convex : code == 1 ? concave : direct) += 1;
  }
  Shown& colours = s.add("VertexColors", Shown::group());
  colours.add("Convex", Shown::integer(convex));
  colours.add("Concave", Shown::integer(concave));
  colours.add("Direct", Shown::integer(direct));
  s.add("NeighborCount", Shown::integer(static_cast<int64_t>(m.Neighbors.indices.size())));
  s.add("Triangles", summaryOf(m.Triangles.data(), m.Triangles.size()));
  s.add("NrOfStripElements", Shown::integer(m.NrOfStripElements));
  if (status == varnel::SRFReadStatus::InvalidTriangle)
    s.add("Problem", Shown::text("a triangle names a vertex the surface does not have"));
  return true;
}

bool showMTC(const std::string& path, Shown& s, std::string& problem) {
  varnel::MTCFile m;
  switch (varnel::decodeMTCFile(path, m)) {
    case varnel::MTCReadStatus::Ok:
      break;
    case varnel::MTCReadStatus::CannotOpen:
      problem = "cannot be opened";
      return false;
    case varnel::MTCReadStatus::UnsupportedVersion:
      problem = "MTC file version " + std::to_string(m.FileVersion) + " is not supported";
      return false;
    case varnel::MTCReadStatus::Unreadable:
      problem = "cannot be read: it ends early or holds an impossible count";
      return false;
  }
  s.add("FileVersion", Shown::integer(m.FileVersion));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfVolumes", Shown::integer(m.NrOfVolumes));
  s.add("VTCFileName", Shown::text(m.VTCFileName));
  s.add("PRTFileName", Shown::text(m.PRTFileName));
  s.add("HRF", Shown::integer(m.HRF));
  s.add("TR", Shown::number(m.TR));
  s.add("HRFDelta", Shown::number(m.HRFDelta));
  s.add("HRFTau", Shown::number(m.HRFTau));
  s.add("SegmentSize", Shown::integer(m.SegmentSize));
  s.add("SegmentOffset", Shown::integer(m.SegmentOffset));
  s.add("HeaderFlag", Shown::integer(m.HeaderFlag));
  s.add("Values", summaryOf(m.Data.data(), m.Data.size()));
  return true;
}

bool showSMP(const std::string& path, Shown& s, std::string& problem) {
  varnel::SMPFile m;
  switch (varnel::decodeSMPFile(path, m)) {
    case varnel::SMPReadStatus::Ok:
      break;
    case varnel::SMPReadStatus::CannotOpen:
      problem = "cannot be opened";
      return false;
    case varnel::SMPReadStatus::DataError:
      problem = "cannot be read: it ends in a map's values";
      return false;
    case varnel::SMPReadStatus::FileError:
      problem = "cannot be read: it ends in its header or a map's fields, or a count is negative";
      return false;
  }
  const int version = m.FileVersion;
  s.add("FileVersion", Shown::integer(version));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfMaps", Shown::integer(m.NrOfMaps));
  s.add("SurfaceFileName", Shown::text(m.SurfaceFileName));
  Shown& maps = s.add("Maps", Shown::list());
  for (const varnel::SMPMap& map : m.Maps) {
    Shown& f = maps.append(Shown::group());
    f.add("MapName", Shown::text(map.MapName));
    f.add("MapType", Shown::integer(map.MapType));
    if (map.MapType == varnel::kCrossCorrelationMap) {
      f.add("NrOfLags", Shown::integer(map.NrOfLags));
      f.add("MinLag", Shown::integer(map.MinLag));
      f.add("MaxLag", Shown::integer(map.MaxLag));
      f.add("CrossCorrelationOverlay", Shown::integer(map.CrossCorrelationOverlay));
    }
    f.add("ClusterSize", Shown::integer(map.ClusterSize));
    f.add("EnableClusterCheck", Shown::integer(map.EnableClusterCheck));
    f.add("ThresholdMin", Shown::number(map.ThresholdMin));
    f.add("ThresholdMax", Shown::number(map.ThresholdMax));
    if (version >= 4) f.add("ContrastXRCMaps", Shown::integer(map.ContrastXRCMaps));
    f.add("DF1", Shown::integer(map.DF1));
    f.add("DF2", Shown::integer(map.DF2));
    if (version >= 5) f.add("Version5Setting", Shown::integer(map.Version5Setting));
    f.add("CortexBonferroni", Shown::integer(map.CortexBonferroni));
    f.add("CriticalValueColor", rgb(map.CriticalValueColor));
    f.add("MaximumValueColor", rgb(map.MaximumValueColor));
    if (version >= 4) {
      f.add("CriticalValueColor2", rgb(map.CriticalValueColor2));
      f.add("MaximumValueColor2", rgb(map.MaximumValueColor2));
    }
    f.add("UseVMPColor", Shown::integer(map.UseVMPColor));
    if (version >= 5) f.add("Version5Text", Shown::text(map.Version5Text));
    f.add("TransparentColorFactor", Shown::number(map.TransparentColorFactor));
    f.add("Values", summaryOf(map.Data.data(), map.Data.size()));
  }
  return true;
}

bool showPOI(const std::string& path, Shown& s, std::string& problem) {
  varnel::POIFile m;
  if (!varnel::decodePOIFile(path, m)) {
    problem =
        "cannot be read: it ends early, or holds a word where a number belongs or an "
        "impossible count";
    return false;
  }
  s.add("FileVersion", Shown::integer(m.FileVersion));
  s.add("FromMeshFile", Shown::text(m.FromMeshFile));
  s.add("NrOfMeshVertices", Shown::integer(m.NrOfMeshVertices));
  s.add("NrOfPOIs", Shown::integer(m.NrOfPOIs));
  Shown& pois = s.add("POIs", Shown::list());
  for (const varnel::POIRecord& r : m.Records) {
    Shown& f = pois.append(Shown::group());
    f.add("NameOfPOI", Shown::text(r.NameOfPOI));
    f.add("InfoTextFile", Shown::text(r.InfoTextFile));
    const varnel::POIColor c = varnel::unpackPOIColor(r.ColorOfPOI);
    f.add("ColorOfPOI", rgb(c.red, c.green, c.blue));
    f.add("LabelVertex", Shown::integer(r.LabelVertex));
    f.add("NrOfVertices", Shown::integer(r.NrOfVertices));
    f.add("Vertices", summaryOf(r.Vertices.data(), r.Vertices.size()));
  }
  s.add("NrOfPOIMTCs", Shown::integer(m.NrOfPOIMTCs));
  return true;
}

std::string orNone(const char* text) { return text != nullptr ? text : ""; }

Shown metadata(const nvpairs& meta) {
  Shown s = Shown::group();
  for (int i = 0; i < meta.length; ++i) {
    if (meta.name == nullptr || meta.name[i] == nullptr) continue;
    s.add(meta.name[i], Shown::text(meta.value != nullptr ? orNone(meta.value[i]) : ""));
  }
  return s;
}

Shown gifti_values(const giiDataArray& da) {
  const size_t n = da.data != nullptr && da.nvals > 0 ? static_cast<size_t>(da.nvals) : 0;
  switch (da.datatype) {
    case NIFTI_TYPE_FLOAT32:
      return summaryOf(static_cast<const float*>(da.data), n);
    case NIFTI_TYPE_FLOAT64:
      return summaryOf(static_cast<const double*>(da.data), n);
    case NIFTI_TYPE_INT32:
      return summaryOf(static_cast<const int32_t*>(da.data), n);
    case NIFTI_TYPE_UINT32:
      return summaryOf(static_cast<const uint32_t*>(da.data), n);
    case NIFTI_TYPE_INT16:
      return summaryOf(static_cast<const int16_t*>(da.data), n);
    case NIFTI_TYPE_UINT16:
      return summaryOf(static_cast<const uint16_t*>(da.data), n);
    case NIFTI_TYPE_INT8:
      return summaryOf(static_cast<const int8_t*>(da.data), n);
    case NIFTI_TYPE_UINT8:
      return summaryOf(static_cast<const uint8_t*>(da.data), n);
    case NIFTI_TYPE_INT64:
      return summaryOf(static_cast<const int64_t*>(da.data), n);
    case NIFTI_TYPE_UINT64:
      return summaryOf(static_cast<const uint64_t*>(da.data), n);
    default:
      return summaryOf(static_cast<const float*>(nullptr), 0);
  }
}

bool showGifti(const std::string& path, Shown& s, std::string& problem) {
  const varnel::GiftiImagePtr image = varnel::readGiftiImage(path, true, problem);
  if (!image) {
    if (problem.empty()) problem = "cannot be read as GIFTI";
    return false;
  }
  s.add("Version", Shown::text(orNone(image->version)));
  s.add("NumberOfDataArrays", Shown::integer(image->numDA));
  s.add("MetaData", metadata(image->meta));
  Shown& labels = s.add("LabelTable", Shown::list());
  const giiLabelTable& table = image->labeltable;
  for (int i = 0; i < table.length; ++i) {
    Shown& label = labels.append(Shown::group());
    label.add("Key", Shown::integer(table.key != nullptr ? table.key[i] : i));
    label.add("Label", Shown::text(table.label != nullptr ? orNone(table.label[i]) : ""));
    if (table.rgba != nullptr) {
      label.add("Red", Shown::number(table.rgba[4 * i]));
      label.add("Green", Shown::number(table.rgba[4 * i + 1]));
      label.add("Blue", Shown::number(table.rgba[4 * i + 2]));
      label.add("Alpha", Shown::number(table.rgba[4 * i + 3]));
    }
  }
  Shown& arrays = s.add("DataArrays", Shown::list());
  for (int i = 0; i < image->numDA; ++i) {
    if (image->darray == nullptr || image->darray[i] == nullptr) continue;
    const giiDataArray& da = *image->darray[i];
    Shown& a = arrays.append(Shown::group());
    a.add("Intent", Shown::text(orNone(gifti_intent_to_string(da.intent))));
    a.add("DataType", Shown::text(orNone(gifti_datatype2str(da.datatype))));
    a.add("ArrayIndexingOrder",
          Shown::text(orNone(gifti_list_index2string(gifti_index_order_list, da.ind_ord))));
    a.add("Dimensionality", Shown::integer(da.num_dim));
    for (int d = 0; d < da.num_dim && d < 6; ++d)
      a.add("Dim" + std::to_string(d), Shown::integer(da.dims[d]));
    a.add("Encoding",
          Shown::text(orNone(gifti_list_index2string(gifti_encoding_list, da.encoding))));
    a.add("Endian", Shown::text(orNone(gifti_list_index2string(gifti_endian_list, da.endian))));
    a.add("ExternalFileName", Shown::text(orNone(da.ext_fname)));
    a.add("ExternalFileOffset", Shown::integer(da.ext_offset));
    a.add("MetaData", metadata(da.meta));
    Shown& systems = a.add("CoordinateSystems", Shown::list());
    for (int c = 0; c < da.numCS && da.coordsys != nullptr; ++c) {
      const giiCoordSystem* cs = da.coordsys[c];
      if (cs == nullptr) continue;
      Shown& system = systems.append(Shown::group());
      system.add("DataSpace", Shown::text(orNone(cs->dataspace)));
      system.add("TransformedSpace", Shown::text(orNone(cs->xformspace)));
      Shown& matrix = system.add("MatrixData", Shown::list());
      for (int r = 0; r < 4; ++r) {
        Shown& row = matrix.append(Shown::list());
        for (int k = 0; k < 4; ++k) row.append(Shown::number(cs->xform[r][k]));
      }
    }
    a.add("Values", gifti_values(da));
  }
  return true;
}

}  // namespace

int runShow(const Options& o) {
  FileOutcomes outcomes("shown");
  Shown all = Shown::list();
  for (const std::string& file : o.files) {
    std::string problem = dialogFileProblem(file, "");
    const varnel::FileKindNames* kind = varnel::hostKindOfPath(file, false);
    if (kind == nullptr &&
        endsWithIgnoringCase(file, varnel::fileKindNames(varnel::kGiftiFileType)->extension))
      kind = varnel::fileKindNames(varnel::kGiftiFileType);
    if (problem.empty() && kind == nullptr) problem = file + " is not a GIFTI or host file";
    if (!problem.empty()) {
      outcomes.refused(problem);
      continue;
    }
    Shown s = Shown::group();
    s.add("File", Shown::text(file));
    s.add("Kind", Shown::text(kind->word));
    bool ok = false;
    switch (kind->fileTypeId) {
      case varnel::kGiftiFileType:
        ok = showGifti(file, s, problem);
        break;
      case varnel::kSRFFileType:
        ok = showSRF(file, s, problem);
        break;
      case varnel::kMTCFileType:
        ok = showMTC(file, s, problem);
        break;
      case varnel::kSMPFileType:
        ok = showSMP(file, s, problem);
        break;
      case varnel::kPOIFileType:
        ok = showPOI(file, s, problem);
        break;
    }
    if (!ok) {
      outcomes.failed(file, problem);
      continue;
    }
    outcomes.succeeded();
    if (o.json) {
      all.append(std::move(s));
    } else {
      s.writeText(std::cout, 0);
      std::cout << '\n';
    }
  }
  if (o.json) {
    all.writeJson(std::cout, 0);
    std::cout << '\n';
  }
  std::cout.flush();
  return outcomes.finish();
}

}  // namespace varnel_cli

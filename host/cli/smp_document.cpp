/*
 * Loads surface maps into the host, and turns map files into a list of fields or into the data of
 * a page. Showing and viewing a file share one reading step, which turns the decoder's status into
 * a message. A GIFTI image is first converted to the same SMPFile structure, so that one function
 * builds the page data for both sources. The row at the end ties opening, showing and viewing to
 * the `--smp` option. Loading goes through the host's own state, which a separate call reports on
 * afterwards.
 */
#include <iostream>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/stand_in/ardanis_host_smp.h"
#include "smp/distribution_metadata.h"
#include "smp/gifti_smp_input.h"
#include "smp/map_types.h"
#include "smp/smp_codec.h"

namespace varnel_cli {

// The host reads the file here, not `readMapsFile`. Failure is thrown as UsageError, whereas the
// show and view functions return false and fill `problem`.
void openMapsDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSMPFileType).extension);
  std::string error;
  if (!ardanis::loadMaps(path, error)) {
    throw UsageError("cannot load the maps " + path + ": " + error);
  }
}

// Tells of a request only if its path is still the host's current maps file, because the count
// comes from the current maps and would be wrong for a file replaced since. The requests are
// cleared at the end so that a later call does not tell them again.
void tellLoadedMaps() {
  for (const std::string& path : ardanis::mapLoadRequests()) {
    if (path == ardanis::currentMapsFileName()) {
      std::cerr << "varnel: the host loaded the " << ardanis::currentMaps().size() << " maps of "
                << path << " onto its current surface\n";
    }
  }
  ardanis::clearMapLoadRequests();
}

namespace {

Shown rgbOf(const varnel::RGBBytes& c) { return rgbColour(c.red, c.green, c.blue); }

}  // namespace

namespace {

ViewColour viewColourOf(const varnel::RGBBytes& c) { return {c.red, c.green, c.blue}; }

// Copies the maps that are kept into the page's form. Each turn of the loop adds one entry to
// `maps.maps` and one frame to `maps.values`, so the two stay in the same order and must be
// changed together.
ViewMaps mapsOf(const std::string& path, const varnel::SMPFile& m,
                std::vector<std::string>& notices) {
  ViewMaps maps;
  maps.file = path;
  maps.vertexCount = m.NrOfVertices;
  // Counts the maps actually decoded, not the header's NrOfMaps, and stays the full number even
  // when fewer are kept below.
  maps.framesInFile = static_cast<int32_t>(m.Maps.size());
  const int32_t kept = viewFramesKept(path, "maps", maps.framesInFile, m.NrOfVertices, notices);
  // A negative count cast to size_t would become a huge length, so it is taken as 0.
  const size_t n = static_cast<size_t>(m.NrOfVertices > 0 ? m.NrOfVertices : 0);
  // A file before version 4 has one pair of colours, for both signs.
  const bool secondColours = m.FileVersion >= 4;
  for (int32_t k = 0; k < kept; ++k) {
    const varnel::SMPMap& from = m.Maps[static_cast<size_t>(k)];
    ViewMap map;
    map.name = varnel::hostTextToUtf8(from.MapName);
    const std::string report = varnel::reportNameOfMapType(from.MapType);
    // Types without a report name fall back to their intent name.
    map.statistic = report != "Unknown" ? report : varnel::intentNameOfMapType(from.MapType);
    map.parameterCount = varnel::parameterCountOfMapType(from.MapType);
    map.df1 = from.DF1;
    map.df2 = from.DF2;
    map.thresholdMin = from.ThresholdMin;
    map.thresholdMax = from.ThresholdMax;
    map.critical = viewColourOf(from.CriticalValueColor);
    map.maximum = viewColourOf(from.MaximumValueColor);
    map.criticalNegative =
        viewColourOf(secondColours ? from.CriticalValueColor2 : from.CriticalValueColor);
    map.maximumNegative =
        viewColourOf(secondColours ? from.MaximumValueColor2 : from.MaximumValueColor);
    maps.maps.push_back(std::move(map));
    // The length is the file's vertex count, not `Data.size()`, so each map must hold at least
    // that many values.
    appendViewFrame(maps.values, from.Data.data(), n);
  }
  return maps;
}

// Read as `varnel show` and `varnel view` read it.
bool readMapsFile(const std::string& path, varnel::SMPFile& m, std::string& problem) {
  // Each failing status returns from its own case, and whatever leaves the switch counts as read.
  // A new failing status therefore needs a case here.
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
  return true;
}

}  // namespace

// The file is read before the first `add`, so on false `s` is as the caller gave it.
bool showMapsFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::SMPFile m;
  if (!readMapsFile(path, m, problem)) return false;
  const int version = m.FileVersion;
  s.add("FileVersion", Shown::integer(version));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfMaps", Shown::integer(m.NrOfMaps));
  s.add("SurfaceFileName", Shown::hostText(m.SurfaceFileName));
  // This reference points into the fields of `s`, so nothing more may be added to `s` while the
  // loop uses it. The same holds for `f` below, which is good until the next `append`.
  Shown& maps = s.add("Maps", Shown::list());
  for (const varnel::SMPMap& map : m.Maps) {
    Shown& f = maps.append(Shown::group());
    f.add("MapName", Shown::hostText(map.MapName));
    f.add("MapType", Shown::integer(map.MapType));
    // The lag fields are listed for cross-correlation maps alone; for other types they are left
    // out, not shown as 0.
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
    // The version tests decide which fields appear: version 3 has neither this one nor the second
    // colours, version 4 has these but not the two Version5 fields, and version 5 has them all.
    if (version >= 4) f.add("ContrastXRCMaps", Shown::integer(map.ContrastXRCMaps));
    f.add("DF1", Shown::integer(map.DF1));
    f.add("DF2", Shown::integer(map.DF2));
    if (version >= 5) f.add("Version5Setting", Shown::integer(map.Version5Setting));
    f.add("CortexBonferroni", Shown::integer(map.CortexBonferroni));
    f.add("CriticalValueColor", rgbOf(map.CriticalValueColor));
    f.add("MaximumValueColor", rgbOf(map.MaximumValueColor));
    if (version >= 4) {
      f.add("CriticalValueColor2", rgbOf(map.CriticalValueColor2));
      f.add("MaximumValueColor2", rgbOf(map.MaximumValueColor2));
    }
    f.add("UseVMPColor", Shown::integer(map.UseVMPColor));
    if (version >= 5) f.add("Version5Text", Shown::hostText(map.Version5Text));
    f.add("TransparentColorFactor", Shown::number(map.TransparentColorFactor));
    // The values are summed up, not listed. A map without values gives a count of 0 and no range:
    // "nan" as text, null as JSON.
    f.add("Values", summaryOf(map.Data.data(), map.Data.size()));
  }
  return true;
}

// `maps` is replaced after a successful read and left alone on failure.
bool viewMapsFile(const std::string& path, ViewMaps& maps, std::vector<std::string>& notices,
                  std::string& problem) {
  varnel::SMPFile m;
  if (!readMapsFile(path, m, problem)) return false;
  maps = mapsOf(path, m, notices);
  return true;
}

bool viewMapsImage(const gifti_image& image, const std::string& path, ViewMaps& maps,
                   std::vector<std::string>& notices, std::string& problem) {
  varnel::SMPFile m;
  if (!varnel::surfaceMapsFromGifti(image, path, m, problem)) return false;
  // The degrees of freedom the arrays' metadata give, as the import takes
  // them; the import asks for those missing, the page shows them as 0.
  for (size_t i = 0; i < m.Maps.size(); ++i) {
    // Map i is paired with data array i, which relies on the conversion making one map for each
    // array, in the same order.
    for (const varnel::ParameterEntry& entry : varnel::parameterEntries(*image.darray[i])) {
      if (entry.number > 2) continue;
      int32_t& df = entry.number == 1 ? m.Maps[i].DF1 : m.Maps[i].DF2;
      // Assigned even when the entry has no value, so that whatever the conversion left there does
      // not stay. If a number occurs twice, the later entry counts.
      df = entry.value ? varnel::degreesOfFreedom(*entry.value) : 0;
    }
  }
  maps = mapsOf(path, m, notices);
  return true;
}

// The row is built on the first call and lives until the program ends, so callers may keep the
// reference.
const HostKindRow& smpHostKind() {
  static const HostKindRow row{varnel::kSMPFileType,
                               "--smp",
                               "load surface maps onto it",
                               openMapsDocument,
                               showMapsFile,
                               [](const std::string& path, ViewInput& in,
                                  std::vector<std::string>& notices, std::string& problem) {
                                 // `viewMapsFile` needs an object to write to. It stays in place
                                 // when reading fails, so the caller has to go by the returned
                                 // bool, not by whether `in.maps` is set.
                                 in.maps.emplace();
                                 return viewMapsFile(path, *in.maps, notices, problem);
                               },
                               nullptr};
  return row;
}

}  // namespace varnel_cli

#include <iostream>
#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_smp.h"
#include "smp/map_types.h"
#include "smp/smp_codec.h"

namespace varnel_cli {

void openMapsDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSMPFileType).extension);
  std::string error;
  if (!ardanis::loadMaps(path, error)) {
    throw UsageError("cannot load the maps " + path + ": " + error);
  }
}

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

bool showMapsFile(const std::string& path, Shown& s, std::string& problem) {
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
  s.add("SurfaceFileName", Shown::hostText(m.SurfaceFileName));
  Shown& maps = s.add("Maps", Shown::list());
  for (const varnel::SMPMap& map : m.Maps) {
    Shown& f = maps.append(Shown::group());
    f.add("MapName", Shown::hostText(map.MapName));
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
    f.add("CriticalValueColor", rgbOf(map.CriticalValueColor));
    f.add("MaximumValueColor", rgbOf(map.MaximumValueColor));
    if (version >= 4) {
      f.add("CriticalValueColor2", rgbOf(map.CriticalValueColor2));
      f.add("MaximumValueColor2", rgbOf(map.MaximumValueColor2));
    }
    f.add("UseVMPColor", Shown::integer(map.UseVMPColor));
    if (version >= 5) f.add("Version5Text", Shown::hostText(map.Version5Text));
    f.add("TransparentColorFactor", Shown::number(map.TransparentColorFactor));
    f.add("Values", summaryOf(map.Data.data(), map.Data.size()));
  }
  return true;
}

}  // namespace varnel_cli

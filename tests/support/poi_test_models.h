#pragma once
#include <string>
#include <vector>

#include "poi/poi_file.h"

namespace varnel {

inline POIRecord testPatch(std::string name, int32_t color, std::vector<int32_t> vertices,
                           std::string info = "") {
  POIRecord r;
  // Count and label vertex are read from the parameter before it is moved into the record below.
  r.NrOfVertices = static_cast<int32_t>(vertices.size());
  r.NameOfPOI = std::move(name);
  r.ColorOfPOI = color;
  r.LabelVertex = vertices.empty() ? 0 : vertices[0];
  r.InfoTextFile = std::move(info);
  r.Vertices.assign(std::move(vertices));
  return r;
}

// Three patches of 2, 0 and 3 vertices; vertex 4 lies in the first and the third.
inline POIFile threePatches(const std::string& fileName) {
  POIFile m;
  m.FileVersion = 2;
  // As a model read from the host's file holds it, quotes and all.
  m.FromMeshFile = "\"C:\\data\\S1 LH.srf\"";
  m.NrOfMeshVertices = 642;
  m.NrOfPOIs = 3;
  m.NrOfPOIMTCs = 1;
  m.FileName = fileName;
  m.Records.push_back(testPatch("Broca area", 255 * 65536, {3, 4}, "broca.txt"));
  m.Records.push_back(testPatch("", 16777215, {}));
  m.Records.push_back(testPatch("V1 \"left\"", 1 * 65536 + 2 * 256 + 3, {7, 4, 9}));
  return m;
}

// Field by field, the vertex lists by value.
inline bool samePatches(const POIRecord& a, const POIRecord& b) {
  return a.NrOfVertices == b.NrOfVertices && a.NameOfPOI == b.NameOfPOI &&
         a.ColorOfPOI == b.ColorOfPOI && a.LabelVertex == b.LabelVertex &&
         a.InfoTextFile == b.InfoTextFile && a.Vertices.values() == b.Vertices.values();
}

}  // namespace varnel

/*
 * Builds map models in memory, and raw bytes and files for tests that need exact or damaged input.
 * tellingMap fills one map and tellingMaps puts two of them into a file model. ByteBuilder chains
 * appended values into a byte vector, which writeFileBytes can store whole or cut short.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_contents.h"
#include "smp/smp_file.h"

namespace varnel {

// A map with every field of the format set to something telling.
inline SMPMap tellingMap(int32_t mapType, std::vector<float> values, const std::string& name) {
  SMPMap m;
  m.MapType = mapType;
  // Only type 3 gets lag values; a map of another type keeps the defaults of SMPMap.
  if (mapType == 3) {
    m.NrOfLags = 5;
    m.MinLag = -2;
    m.MaxLag = 2;
    m.CrossCorrelationOverlay = 1;
  }
  m.ClusterSize = 25;
  m.EnableClusterCheck = 1;
  m.ThresholdMin = 2.5f;
  m.ThresholdMax = 8.25f;
  m.ContrastXRCMaps = 6;
  m.DF1 = 27;
  m.DF2 = -3;
  m.Version5Setting = 3;
  m.CortexBonferroni = 9;
  m.CriticalValueColor = {192, 0, 1};
  m.MaximumValueColor = {255, 192, 2};
  m.CriticalValueColor2 = {0, 3, 128};
  m.MaximumValueColor2 = {4, 128, 255};
  m.UseVMPColor = 1;
  m.Version5Text = "<default>";
  m.TransparentColorFactor = 0.75f;
  m.MapName = name;
  m.Data.assign(std::move(values));
  return m;
}

// Version 5 over three vertices: a t map and a cross-correlation map.
inline SMPFile tellingMaps(const std::string& fileName) {
  SMPFile f;
  f.FileVersion = 5;
  // Must agree with the three values given to each map below, as NrOfMaps must with the two maps
  // pushed.
  f.NrOfVertices = 3;
  f.NrOfMaps = 2;
  f.SurfaceFileName = "S1_LH.srf";
  f.FileName = fileName;
  f.Maps.push_back(tellingMap(1, {0.5f, -1.25f, 3.0f}, "t map"));
  // -0.0f equals 0.0f under ==, so only a look at the sign or the bits tells whether it survived.
  // The empty name covers a text of length zero.
  f.Maps.push_back(tellingMap(3, {1e-7f, 2.0f, -0.0f}, ""));
  return f;
}

// Little-endian bytes put together by hand, as the host's files hold them.
class ByteBuilder {
 public:
  template <class T>
  ByteBuilder& put(T value) {
    // The argument's type fixes the width: a uint8_t adds one byte, a float four. T must be
    // trivially copyable.
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    return *this;
  }
  ByteBuilder& rgb(uint8_t r, uint8_t g, uint8_t b) { return put(r).put(g).put(b); }
  ByteBuilder& text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back('\0');
    return *this;
  }
  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

// A count beyond the vector is capped at its size, so the default writes everything; 3 of 10 bytes
// leaves a truncated file.
inline void writeFileBytes(const std::string& path, const std::vector<char>& bytes,
                           size_t count = SIZE_MAX) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(std::min(count, bytes.size())));
}

inline std::vector<float> mapValues(const SMPMap& map) {
  return std::vector<float>(map.Data.begin(), map.Data.end());
}

}  // namespace varnel

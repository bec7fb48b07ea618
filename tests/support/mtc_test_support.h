#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_mtc.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_file.h"
#include "mtc_test_models.h"
#include "srf/srf_codec.h"

namespace varnel {

// Little-endian bytes of a hand-made .mtc file, written field by field.
class MTCBytes {
 public:
  template <class T>
  MTCBytes& put(T value) {
    const size_t at = bytes_.size();
    bytes_.resize(at + sizeof value);
    std::memcpy(bytes_.data() + at, &value, sizeof value);
    return *this;
  }
  MTCBytes& name(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back('\0');
    return *this;
  }
  // Version, counts, names, HRF 1, TR, delta 6, tau 16, segment 3 and 4, flag 1.
  MTCBytes& header(int32_t version, int32_t vertices, int32_t volumes, float tr = 2000.0f,
                   const std::string& vtc = "run.vtc", const std::string& prt = "task.prt") {
    put(version).put(vertices).put(volumes).name(vtc).name(prt);
    return put<int32_t>(1).put(tr).put(6.0f).put(16.0f).put<int32_t>(3).put<int32_t>(4).put<int8_t>(
        1);
  }
  MTCBytes& values(const std::vector<float>& values) {
    for (float v : values) put(v);
    return *this;
  }
  const std::vector<char>& bytes() const { return bytes_; }
  void writeTo(const std::string& path) const;

 private:
  std::vector<char> bytes_;
};

inline void MTCBytes::writeTo(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes_.data(), 1, bytes_.size(), file), bytes_.size());
  std::fclose(file);
}

// Makes a surface of that many vertices (and no triangles) the stand-in's current one.
inline void openSurfaceOfVertices(const std::string& path, int32_t vertices) {
  SRFFile s;
  s.Version = 4.0f;
  s.NrOfVertices = vertices;
  const size_t n = static_cast<size_t>(vertices);
  for (VertexArray<float>* a :
       {&s.VertexX, &s.VertexY, &s.VertexZ, &s.NormalX, &s.NormalY, &s.NormalZ}) {
    a->assign(std::vector<float>(n, 0.0f));
  }
  s.VertexColors.assign(std::vector<int32_t>(n, 0));
  ASSERT_TRUE(encodeSRFFile(s, path));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(path, error)) << error;
}

// The host's time course as the plug-in sees it: the record's fields (copied
// out of the packed record) and each vertex's course.
struct HostTimeCourse {
  bool present = false;
  int32_t vertices = 0, volumes = 0, tr = 0, headerFlag = 0, created = 0;
  std::string mtcFileName, prtFileName, vtcFileName;
  std::vector<std::vector<float>> courses;
};

inline HostTimeCourse hostTimeCourse() {
  HostTimeCourse result;
  HostMTC record{};
  float** table = ktGetMTCOfCurrentSRF(&record);
  if (table == nullptr) return result;
  result.present = true;
  result.vertices = record.nrOfVertices;
  result.volumes = record.nrOfVolumes;
  result.tr = record.tr;
  result.headerFlag = record.headerFlag;
  result.created = record.created;
  result.mtcFileName =
      std::string(record.mtcFileName, strnlen(record.mtcFileName, sizeof record.mtcFileName));
  result.prtFileName =
      std::string(record.prtFileName, strnlen(record.prtFileName, sizeof record.prtFileName));
  result.vtcFileName =
      std::string(record.vtcFileName, strnlen(record.vtcFileName, sizeof record.vtcFileName));
  for (int32_t k = 0; k < result.vertices; ++k) {
    result.courses.emplace_back(table[k], table[k] + result.volumes);
  }
  return result;
}

// Puts a test's own function in place of one of the bound call-backs.
template <class Function>
void replaceCallback(CallbackId id, Function* function) {
  hostCallbackTable().entries[static_cast<int>(id)] = reinterpret_cast<HostEntry>(function);
}

}  // namespace varnel

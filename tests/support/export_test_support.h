#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"
#include "host_fixture.h"
#include "srf/srf_file.h"
#include "srf_test_models.h"

namespace varnel {

class ExportHostTest : public HostTest {
 protected:
  // Index of the first log line that starts with the text, or -1.
  static int logIndex(const std::string& start) {
    const std::vector<std::string>& lines = ardanis::logLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

// Metadata entries as "name=value".
inline std::vector<std::string> metadataOf(const giiMetaData& meta) {
  std::vector<std::string> entries;
  // gifticlib reads an empty value back as null.
  for (int i = 0; i < meta.length; ++i)
    entries.push_back(std::string(meta.name[i]) + "=" + (meta.value[i] ? meta.value[i] : ""));
  return entries;
}

// The tetrahedron of the tests, its first vertex away from the origin so that
// every coordinate of the export shows.
inline SRFFile tetrahedronSurface(const std::string& fileName) {
  SRFFile s = tetrahedronModel();
  s.VertexX.assign({128.0f, 1.0f, 0.0f, 0.0f});
  s.VertexY.assign({64.5f, 0.0f, 1.0f, 0.0f});
  s.VertexZ.assign({-3.25f, 0.0f, 0.0f, 1.0f});
  s.FileName = fileName;
  return s;
}

}  // namespace varnel

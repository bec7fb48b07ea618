#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/host_mtc.h"
#include "mtc/mtc_file.h"
#include "srf/srf_file.h"

namespace ardanis {

// A time course the host holds in memory for one surface: the record it hands
// out and its values, vertex after vertex.
struct TimeCourseDocument {
  const varnel::SRFFile* surface = nullptr;  // the surface it belongs to
  varnel::HostMTC header{};
  // What an .mtc file carries beyond the record, kept for saving it again.
  int32_t hrf = 0;
  float hrfDelta = 0.0f, hrfTau = 0.0f;
  int32_t segmentSize = 0, segmentOffset = 0;
  // Vertex-major: vertex k's volumes from k * volumes on. Zeroed by calloc,
  // whose fresh pages need no clearing: a large table costs what is written.
  std::unique_ptr<float, void (*)(void*)> values{nullptr, std::free};
  std::vector<float*> table;  // one entry per vertex into values
};

// The time course of the current surface, or null when it has none.
TimeCourseDocument* currentTimeCourse();

// Replaces the current surface's time course by one of that many volumes of
// zeros. False without a current surface or for a size that cannot be had.
bool createTimeCourse(int32_t volumes);

// Links an .mtc file to the current surface; false with the reason otherwise.
bool linkTimeCourse(const std::string& path, std::string& error);

// Writes the current surface's time course as an .mtc file, atomically.
bool saveTimeCourse(const std::string& path);

void resetTimeCourses();

}  // namespace ardanis

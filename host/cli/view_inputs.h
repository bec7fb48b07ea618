#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel_cli {

// The most values one file's layer of a page holds (64 MiB of floats): a time
// course or a set of maps beyond it keeps its first volumes or maps that fit,
// and says so. A page stays quick to open in a browser below it.
inline constexpr size_t kViewValueLimit = size_t{1} << 24;

struct ViewColour {
  uint8_t red = 0, green = 0, blue = 0;
};

struct ViewSurface {
  std::string file;
  int32_t vertexCount = 0;
  std::vector<float> points;        // x, y, z of each vertex
  std::vector<uint32_t> triangles;  // three vertex indices each
  std::vector<uint8_t> colours;     // red, green, blue, alpha of each vertex; empty: none
};

// Values over the vertices of the surface, frame after frame: the maps of a
// file or the volumes of a time course.
struct ViewFrames {
  std::string file;
  int32_t vertexCount = 0;  // the vertices the file's values are for
  int32_t framesInFile = 0;
  std::vector<float> values;  // the frames kept, vertexCount values each
};

struct ViewMap {
  std::string name;
  std::string statistic;
  int parameterCount = 0;  // how many of the degrees of freedom the statistic takes
  int32_t df1 = 0, df2 = 0;
  float thresholdMin = 0.0f, thresholdMax = 0.0f;
  ViewColour critical, maximum, criticalNegative, maximumNegative;
};

struct ViewMaps : ViewFrames {
  std::vector<ViewMap> maps;  // those kept
};

struct ViewTimeCourse : ViewFrames {
  float tr = 0.0f;  // milliseconds
};

struct ViewPatch {
  std::string name;
  ViewColour colour;
  int64_t vertexCount = 0;
};

// The patches of a file as read, before they are placed on the surface.
struct ViewPatchList {
  std::string file;
  int32_t vertexCount = 0;  // of the surface the file is for; unknown with node indices
  bool byNodes = false;     // GIFTI node indices name the vertices, so any surface may do
  std::vector<ViewPatch> patches;
  std::vector<std::vector<int32_t>> vertices;  // of each patch
};

struct ViewPatches {
  std::string file;
  std::vector<ViewPatch> patches;
  // Per vertex the number of its patch, from 1; 0 for none. A vertex of
  // several patches shows the last.
  std::vector<float> labels;
};

// What one page shows: a surface and what belongs to it, in the order given.
struct ViewData {
  ViewSurface surface;
  std::vector<ViewMaps> maps;
  std::vector<ViewTimeCourse> timeCourses;
  std::vector<ViewPatches> patches;
  // What a page leaves out of its files, one line each.
  std::vector<std::string> notices;
};

// How many of `frames` frames of `vertexCount` values a page keeps: those
// within kViewValueLimit, always the first. Says in `notices` when it leaves
// some out, naming `file` and what the frames are ("volumes").
int32_t viewFramesKept(const std::string& file, const char* what, int32_t frames,
                       int32_t vertexCount, std::vector<std::string>& notices);

// Appends a frame's values; one that is no finite number shows as 0.
void appendViewFrame(std::vector<float>& to, const float* values, size_t count);

// A file of `varnel view` as read, before the surface it must belong to is
// known: one of these.
struct ViewInput {
  std::string file;
  std::optional<ViewSurface> surface;
  std::optional<ViewMaps> maps;
  std::optional<ViewTimeCourse> timeCourse;
  std::optional<ViewPatchList> patches;
};

// Reads the FILEs of `varnel view` and the colours file (empty: none)
// through the same readers and conversions the commands use: exactly one
// surface, .srf or GIFTI, and maps, time courses and patches of it, each
// GIFTI file taken for what its arrays hold. Each file that cannot be read or
// does not belong to the surface is named on standard error with its reason;
// false when any was.
bool readViewInputs(const std::vector<std::string>& files, const std::string& coloursFile,
                    ViewData& data);

}  // namespace varnel_cli

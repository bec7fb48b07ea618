/*
 * Checks the GIfTI export of SRF surfaces at two levels. The first tests pass an SRFFile in memory
 * to buildSurfaceImage and inspect the resulting arrays and metadata, or expect no image. The
 * SurfaceExport tests run exportSurfaceToGifti on a file by path or on the surface opened in the
 * host, then judge it by its return value, the files in the test's folder and the order of
 * messages in the log. The failure tests also check what happens to output files that were already
 * there.
 */
#include "srf/srf_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "export_test_support.h"
#include "file_contents.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "icosphere.h"
#include "srf/srf_codec.h"

namespace varnel {
namespace {

// Shared by both arrays because coordinates (FLOAT32) and triangle corners (INT32) are each three
// 4-byte values per row, so 4 rows give nvals 12. A null ext_fname with offset 0 means the values
// are not kept in an external file.
void expectRowsLayout(const giiDataArray& array, int intent, int datatype, int rows) {
  EXPECT_EQ(array.intent, intent);
  EXPECT_EQ(array.datatype, datatype);
  EXPECT_EQ(array.ind_ord, GIFTI_IND_ORD_ROW_MAJOR);
  EXPECT_EQ(array.num_dim, 2);
  EXPECT_EQ(array.dims[0], rows);
  EXPECT_EQ(array.dims[1], 3);
  EXPECT_EQ(array.encoding, GIFTI_ENCODING_ASCII);
  EXPECT_EQ(array.endian, GIFTI_ENDIAN_LITTLE);
  EXPECT_EQ(array.ext_fname, nullptr);
  EXPECT_EQ(array.ext_offset, 0);
  EXPECT_EQ(array.nbyper, 4);
  EXPECT_EQ(array.nvals, 3 * rows);
}

TEST(SurfaceImage, PointSetAndTrianglesAsTheModelHoldsThem) {
  const SRFFile surface = tetrahedronSurface("/data/S1_LH_WM_FLAT.srf");
  GiftiImagePtr image = buildSurfaceImage(surface);
  ASSERT_TRUE(image);
  // Stops the test here on a wrong count, because darray[0] and darray[1] are dereferenced below.
  ASSERT_EQ(image->numDA, 2);
  EXPECT_STREQ(image->version, "1.0");
  EXPECT_EQ(image->compressed, 0);
  // The whole list is compared, so an additional entry fails as well as a missing one.
  EXPECT_EQ(metadataOf(image->meta), std::vector<std::string>{"GIFTI plugin version=1.4"});

  const giiDataArray& points = *image->darray[0];
  expectRowsLayout(points, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, 4);
  EXPECT_EQ(
      metadataOf(points.meta),
      (std::vector<std::string>{"AnatomicalStructurePrimary=CortexLeft",
                                "AnatomicalStructureSecondary=GrayWhite", "GeometricType=Flat"}));
  ASSERT_EQ(points.numCS, 1);
  const giiCoordSystem& system = *points.coordsys[0];
  EXPECT_STREQ(system.dataspace, "NIFTI_XFORM_TALAIRACH");
  EXPECT_STREQ(system.xformspace, "NIFTI_XFORM_TALAIRACH");
  // The transform is the identity, in keeping with the data space and the target space being the
  // same.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(system.xform[r][c], r == c ? 1.0 : 0.0);
  }
  // Four vertices of three values make 12 floats, stored vertex by vertex. The first vertex has a
  // different value on each axis, so swapped or negated axes would show.
  const float* xyz = static_cast<const float*>(points.data);
  EXPECT_EQ(std::vector<float>(xyz, xyz + 12),
            (std::vector<float>{128.0f, 64.5f, -3.25f, 1, 0, 0, 0, 1, 0, 0, 0, 1}));

  const giiDataArray& triangles = *image->darray[1];
  expectRowsLayout(triangles, NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, 4);
  EXPECT_EQ(metadataOf(triangles.meta), std::vector<std::string>{"TopologicalType=FLAT"});
  EXPECT_EQ(triangles.numCS, 0);
  const int32_t* indices = static_cast<const int32_t*>(triangles.data);
  // The indices must come through in the same order and still count from 0.
  EXPECT_EQ(std::vector<int32_t>(indices, indices + 12), surface.Triangles);
}

TEST(SurfaceImage, NoImageForAnEmptyOrShortSurface) {
  // Each case breaks one precondition of a valid tetrahedron. With 4 vertices the valid indices
  // are 0 to 3, so 4 is the first one out of range. The bad indices sit at positions 4 and 11, the
  // latter being the last corner of the last triangle, so a check that stops early is caught.
  const std::vector<std::pair<const char*, std::function<void(SRFFile&)>>> cases = {
      {"no vertices", [](SRFFile& s) { s.NrOfVertices = 0; }},
      {"no triangles", [](SRFFile& s) { s.NrOfTriangles = 0; }},
      {"negative counts", [](SRFFile& s) { s.NrOfVertices = s.NrOfTriangles = -4; }},
      {"coordinates missing", [](SRFFile& s) { s.VertexY.borrow(nullptr, 4); }},
      {"fewer coordinates", [](SRFFile& s) { s.NrOfVertices = 5; }},
      {"fewer triangles", [](SRFFile& s) { s.NrOfTriangles = 5; }},
      {"index past the last vertex", [](SRFFile& s) { s.Triangles[4] = 4; }},
      {"negative index", [](SRFFile& s) { s.Triangles[11] = -1; }},
  };
  for (const auto& [what, change] : cases) {
    // A fresh surface for each case keeps one change from hiding the effect of the next.
    SRFFile surface = tetrahedronSurface("S1.srf");
    change(surface);
    EXPECT_FALSE(buildSurfaceImage(surface)) << what;
  }
}

class SurfaceExport : public ExportHostTest {
 protected:
  // Saves the surface under its own FileName, which must be set beforehand, and returns that path
  // as the export's input. EXPECT is used because ASSERT cannot appear in a function that returns
  // a value.
  std::string writeSurface(const SRFFile& surface) {
    EXPECT_TRUE(encodeSRFFile(surface, surface.FileName));
    return surface.FileName;
  }
};

TEST_F(SurfaceExport, WithColorsTheLabelFileComesFirstAfterTheReport) {
  const std::string input = writeSurface(tetrahedronSurface(path("S1_LH.srf")));
  ASSERT_TRUE(exportSurfaceToGifti(input, true, true, true));
  const std::string surfaceFile = path("S1_LH.surf.gii");
  const std::string labelFile = path("S1_LH.label.gii");
  EXPECT_TRUE(std::filesystem::exists(surfaceFile));
  EXPECT_TRUE(std::filesystem::exists(labelFile));
  const int report = logIndex("\nSRF filename: \n" + input + "\n");
  const int label = logIndex("Exported Color Label Table to GIfTI format, name:\n " + labelFile);
  const int written = logIndex("Exported to GIfTI format, name:\n " + surfaceFile);
  // logIndex gives -1 for a text that is absent, so this check has to come first: without it, a
  // missing report would still let the two order checks pass.
  EXPECT_GE(report, 0);
  EXPECT_GT(label, report);
  EXPECT_GT(written, label);

  // Binary asked for, ASCII written all the same.
  GiftiImagePtr back(gifti_read_image(surfaceFile.c_str(), 0));
  ASSERT_TRUE(back);
  // The 0 passed to gifti_read_image skips the data; the encoding is known from the array's
  // attributes alone.
  EXPECT_EQ(back->darray[0]->encoding, GIFTI_ENCODING_ASCII);
  EXPECT_EQ(back->darray[1]->encoding, GIFTI_ENCODING_ASCII);
}

TEST_F(SurfaceExport, CurrentSurfaceIsNamedAfterTheHostsFileName) {
  const std::string input = writeSurface(tetrahedronSurface(path("S1_RH_GM.srf")));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(input, error)) << error;
  // With "none" and false, the export takes the surface opened in the host instead of reading a
  // path. The last argument asks for the label file, so here none may appear.
  ASSERT_TRUE(exportSurfaceToGifti("none", false, false, false));
  GiftiImagePtr back(gifti_read_image(path("S1_RH_GM.surf.gii").c_str(), 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(metadataOf(back->darray[0]->meta)[0], "AnatomicalStructurePrimary=CortexRight");
  EXPECT_EQ(logIndex("Exported Color Label Table"), -1);
  EXPECT_FALSE(std::filesystem::exists(path("S1_RH_GM.label.gii")));
}

TEST_F(SurfaceExport, FailedWriteIsFalseAfterTheLabelFile) {
  std::filesystem::create_directories(path("gone"));
  const std::string input = writeSurface(tetrahedronSurface(path("gone/S1.srf")));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(input, error)) << error;
  // The folder has to last until the host has opened the surface. Removing it afterwards leaves
  // the surface in the host but no place to write either output.
  std::filesystem::remove_all(path("gone"));
  EXPECT_FALSE(exportSurfaceToGifti("none", false, false, true));
  const int label = logIndex("Export Color Label Table to GIfTI format did not succeed.");
  const int surface = logIndex("Export to GIfTI format did not succeed.");
  EXPECT_GE(label, 0);
  EXPECT_GT(surface, label);
}

TEST_F(SurfaceExport, SurfaceThatCannotBeExportedReplacesNeitherFile) {
  SRFFile empty;
  empty.Version = 4.0f;
  SRFFile withoutTriangles = tetrahedronSurface("");
  withoutTriangles.NrOfTriangles = 0;
  withoutTriangles.Triangles.clear();
  for (SRFFile* surface : {&empty, &withoutTriangles}) {
    // Without this, the failure message of the first pass would satisfy the check in the second.
    ardanis::clearLog();
    surface->FileName = path("S1.srf");
    const std::string input = writeSurface(*surface);
    // Each earlier file holds its own name, so a replaced, emptied or swapped file is noticed
    // below.
    for (const char* earlier : {"S1.surf.gii", "S1.label.gii"})
      std::ofstream(path(earlier)) << earlier;
    EXPECT_FALSE(exportSurfaceToGifti(input, true, false, true));
    // This is the start of the label failure message. A label file that was written would show in
    // the contents compared below.
    EXPECT_EQ(logIndex("Export Color Label Table"), -1);
    EXPECT_GE(logIndex("Export to GIfTI format did not succeed."), 0);
    for (const char* earlier : {"S1.surf.gii", "S1.label.gii"})
      EXPECT_EQ(fileText(path(earlier)), earlier);
  }
}

TEST_F(SurfaceExport, FailedLabelWriteStillWritesTheSurface) {
  const std::string input = writeSurface(tetrahedronSurface(path("S1.srf")));
  // A folder in the label file's place: the finished file cannot be moved there.
  std::filesystem::create_directories(path("S1.label.gii/inside"));
  // One failed file is enough for a false result, even though the surface itself is written.
  EXPECT_FALSE(exportSurfaceToGifti(input, true, false, true));
  const int label = logIndex("Export Color Label Table to GIfTI format did not succeed.");
  const int surface = logIndex("Exported to GIfTI format, name:\n " + path("S1.surf.gii"));
  EXPECT_GE(label, 0);
  EXPECT_GT(surface, label);
  GiftiImagePtr back(gifti_read_image(path("S1.surf.gii").c_str(), 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->darray[1]->dims[0], 4);
  EXPECT_TRUE(std::filesystem::is_directory(path("S1.label.gii")));
}

// What an export in a child process did, as bits of its exit code.
enum ExportOutcome {
  // Each value is a separate bit, so outcomes combine with | and the largest sum, 15, fits in an
  // exit code.
  kExported = 1,
  kLabelFailureLogged = 2,
  kSurfaceFailureLogged = 4,
  kSuccessLogged = 8,
};

TEST_F(SurfaceExport, WritesCutByAFileSizeLimitKeepTheEarlierFiles) {
  SRFFile sphere = varnel::icosphere(5);
  sphere.FileName = path("S1.srf");
  const std::string input = writeSurface(sphere);
  const std::set<std::string> earlier = {"S1.surf.gii", "S1.label.gii"};
  for (const std::string& name : earlier) std::ofstream(path(name)) << "earlier " << name;
  // Past the limit, a write raises SIGXFSZ. If the signal is ignored the write returns an error
  // that the export can report; otherwise the process dies in the middle of the write.
  for (const bool ignoreSignal : {true, false}) {
    SCOPED_TRACE(ignoreSignal ? "write errors" : "killed by the signal");
    // Both files are far larger than the limit, their input is only read.
    const int status = runUnderFileSizeLimit(20480, ignoreSignal, [&] {
      // The log messages are added in the child's own memory, so they are examined there and only
      // the bits reach the parent.
      int outcome = exportSurfaceToGifti(input, true, false, true) ? kExported : 0;
      if (logIndex("Export Color Label Table to GIfTI format did not succeed.") >= 0)
        outcome |= kLabelFailureLogged;
      if (logIndex("Export to GIfTI format did not succeed.") >= 0)
        outcome |= kSurfaceFailureLogged;
      if (logIndex("Exported") >= 0) outcome |= kSuccessLogged;
      return outcome;
    });
    if (ignoreSignal) {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      // Exactly 2 | 4 = 6: both failures logged, with neither a true result nor a success message.
      EXPECT_EQ(WEXITSTATUS(status), kLabelFailureLogged | kSurfaceFailureLogged);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    for (const std::string& name : earlier) EXPECT_EQ(fileText(path(name)), "earlier " + name);
    // A failed write takes its temporary file away; a killed one may leave it.
    std::set<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "S1.srf" && earlier.count(name) == 0) others.insert(name);
    }
    if (ignoreSignal) {
      // The message is evaluated only when the check fails, which means others has a first element
      // to name.
      EXPECT_TRUE(others.empty()) << *others.begin();
    } else {
      // The signal ends the process at the first file to pass the limit, so a second temporary
      // file is never begun.
      EXPECT_LE(others.size(), 1u);
      for (const std::string& name : others) {
        EXPECT_EQ(name.rfind(".varnel-", 0), 0u) << name;
        std::filesystem::remove(path(name));
      }
    }
  }
}

TEST_F(SurfaceExport, UnreadableSurfaceIsFalseWithoutOutput) {
  EXPECT_FALSE(exportSurfaceToGifti(path("absent.srf"), true, false, true));
  EXPECT_GE(logIndex("Reading of surface file did not succeed."), 0);
  // "Export" also begins "Exported", so this rules out success and failure messages of both
  // outputs: the run ends at the reading step.
  EXPECT_EQ(logIndex("Export"), -1);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace varnel

/*
 * Runs importFromGifti against the test host: a test queues the paths that the file dialogs answer
 * with, starts the import for a file type, and then compares the dialogs, log lines, message boxes
 * and written files with what it expects. The GIFTI inputs are built from arrays in memory and
 * written to disk first, because a dialog answers with a path. Tests that loop over cases call
 * resetHost before they queue answers, so that the records of one round are not counted in the
 * next.
 */
#include "plugin/import_dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "import_test_images.h"

namespace varnel {
namespace {

class ImportDispatcher : public ImportHostTest {
 protected:
  std::string tetrahedronFile(const std::string& name) {
    GiftiImagePtr image =
        makeImage({pointSet(tetrahedronPoints()), triangleArray(tetrahedronTriangles())});
    return write(*image, name);
  }
  // Checks the filter on the way, so a test that compares the titles covers both. It uses
  // EXPECT_EQ because ASSERT_EQ returns without a value and would not compile in a function that
  // returns one.
  static std::vector<std::string> dialogTitles() {
    std::vector<std::string> titles;
    for (const auto& request : ardanis::fileDialogRequests()) {
      EXPECT_EQ(request.filter, "*.gii");
      titles.push_back(request.title);
    }
    return titles;
  }
};

TEST_F(ImportDispatcher, AsksForTheFileOfTheTypeAndOnlySurfacesForColours) {
  const struct {
    int fileTypeId;
    std::vector<std::string> titles;
  } cases[] = {
      {2, {"Please select the GIFTI surface file", "Please select the GIFTI colors file"}},
      {3, {"Please select the GIFTI time series file"}},
      {4, {"Please select the GIFTI statistical file"}},
      {5, {"Please select the GIFTI label file"}},
  };
  const std::string file = tetrahedronFile("tet.surf.gii");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileTypeId);
    ardanis::resetHost();
    ardanis::queueFileAnswer(file);
    // The second answer is for the colours dialog, which type 2 opens after the surface dialog.
    // For types 3 to 5 it stays unused, and the comparison of titles shows that nobody asked for
    // it.
    ardanis::queueFileAnswer(file);
    // Whatever the dialog, the point set decides: every type imports the surface.
    EXPECT_TRUE(importFromGifti(c.fileTypeId, false, false, false, true));
    EXPECT_EQ(dialogTitles(), c.titles);
    EXPECT_TRUE(logged("GIFTI surface successfully imported."));
    EXPECT_TRUE(ardanis::messageBoxes().empty());
  }
}

TEST_F(ImportDispatcher, NoChosenFileEndsWithTheMessageBox) {
  for (int fileTypeId : {1, 0, 6, 2}) {
    SCOPED_TRACE(fileTypeId);
    ardanis::resetHost();
    // Types 1, 0 and 6 have an answer waiting, so their failure cannot come from a cancelled
    // dialog. Type 2 gets no answer, which counts as a cancel.
    if (fileTypeId != 2) ardanis::queueFileAnswer(tetrahedronFile("unused.surf.gii"));
    EXPECT_FALSE(importFromGifti(fileTypeId, false, false, false, true));
    EXPECT_EQ(ardanis::messageBoxes(),
              std::vector<std::string>{"No GIFTI file was selected. Procedure finished."});
    // Only a type with a dialog shows one, and a cancelled data dialog asks for no colours.
    EXPECT_EQ(ardanis::fileDialogRequests().size(), fileTypeId == 2 ? 1u : 0u);
  }
}

TEST_F(ImportDispatcher, CancelledColoursDialogImportsWithoutColours) {
  // One answer for two dialogs: the surface dialog takes it and the colours dialog finds the queue
  // empty.
  ardanis::queueFileAnswer(tetrahedronFile("tet.surf.gii"));
  EXPECT_TRUE(importFromGifti(2, false, false, false, true));
  EXPECT_TRUE(logged("No external color file."));
  // The surface is written beside its input with the last extension replaced, so tet.surf.gii
  // gives tet.surf.srf.
  EXPECT_TRUE(std::filesystem::exists(path("tet.surf.srf")));
}

TEST_F(ImportDispatcher, UnreadableColoursFileImportsWithoutColours) {
  const std::string broken = path("broken.label.gii");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // import opens the file.
  std::ofstream(broken) << "<GIFTI";
  ardanis::queueFileAnswer(tetrahedronFile("tet.surf.gii"));
  ardanis::queueFileAnswer(broken);
  EXPECT_TRUE(importFromGifti(2, false, false, false, true));
  EXPECT_TRUE(logged("No external color file."));
}

TEST_F(ImportDispatcher, UnreadableDataFileFailsWithOneLineNamingIt) {
  const std::string broken = path("broken.surf.gii");
  std::ofstream(broken) << "<GIFTI Version=\"1.0\"";
  const std::string missing = path("missing.surf.gii");
  // What is no regular file is not read at all: a FIFO would never end.
  const std::string folder = path("folder.surf.gii");
  std::filesystem::create_directories(folder);
  const std::pair<std::string, std::string> files[] = {
      {broken, "GIFTI file " + broken + ", line 1: unclosed token"},
      {missing, "The GIFTI file " + missing + " could not be read."},
      {folder, "The GIFTI file " + folder + " could not be read."},
  };
  for (const auto& [file, line] : files) {
    ardanis::resetHost();
    ardanis::queueFileAnswer(file);
    EXPECT_FALSE(importFromGifti(2, true, true, false, false));
    // The whole log is compared, so a second line about the same failure would break the test.
    EXPECT_EQ(ardanis::logLines(), std::vector<std::string>{line});
  }
}

TEST_F(ImportDispatcher, FilesWithoutAnImporterAreNotSupported) {
  // In order: an array of intent 24, triangles without a point set, an array without an intent,
  // and a file with no arrays at all.
  const std::vector<std::vector<TestArray>> files = {
      {{24, NIFTI_TYPE_FLOAT32, {4}, {}}},
      {triangleArray(tetrahedronTriangles())},
      {{NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, {4}, {}}},
      {},
  };
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    ardanis::resetHost();
    GiftiImagePtr image = makeImage(files[i]);
    ardanis::queueFileAnswer(write(*image, "file" + std::to_string(i) + ".gii"));
    EXPECT_FALSE(importFromGifti(4, false, false, false, false));
    EXPECT_EQ(ardanis::logLines().back(),
              "GIfTI filetype not supported (check INTENT code by making headerdump).");
  }
}

TEST_F(ImportDispatcher, FailedImportGivesNoSuccessMessage) {
  const struct {
    int intent;
    const char* line;
  } cases[] = {{23, "Distribution parameters missing."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intent);
    ardanis::resetHost();
    GiftiImagePtr image = makeImage({{c.intent, NIFTI_TYPE_FLOAT32, {4}, {1, 2, 3, 4}}});
    ardanis::queueFileAnswer(write(*image, "data.gii"));
    EXPECT_FALSE(importFromGifti(3, false, false, false, false));
    // The last line is the reason for the failure, so no success message can have followed it.
    EXPECT_EQ(ardanis::logLines().back(), c.line);
  }
}

TEST_F(ImportDispatcher, TimeSeriesWithoutACurrentSurfaceFailsWithoutTheSuccessMessage) {
  GiftiImagePtr image = makeImage({{2001, NIFTI_TYPE_FLOAT32, {4}, {1, 2, 3, 4}}});
  ardanis::queueFileAnswer(write(*image, "data.time.gii"));
  EXPECT_FALSE(importFromGifti(3, false, false, false, false));
  // No surface is opened here, so the four values have no vertex count to match. The import stops
  // with this box before it writes an .mtc file.
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"The number of vertices of the time series is not equal to "
                                     "number of vertices in surface. Process terminated."});
  EXPECT_FALSE(logged("GIFTI time series successfully imported."));
  EXPECT_FALSE(std::filesystem::exists(path("data.time.mtc")));
}

TEST_F(ImportDispatcher, FailedSurfaceImportGivesNoSuccessMessage) {
  // The tetrahedron has four points, numbered 0 to 3, so the triangle's vertex 4 is one past the
  // end.
  GiftiImagePtr image = makeImage({pointSet(tetrahedronPoints()), triangleArray({0, 1, 4})});
  ardanis::queueFileAnswer(write(*image, "bad.surf.gii"));
  EXPECT_FALSE(importFromGifti(2, false, false, false, false));
  EXPECT_FALSE(logged("GIFTI surface successfully imported."));
  EXPECT_FALSE(std::filesystem::exists(path("bad.surf.srf")));
}

}  // namespace
}  // namespace varnel

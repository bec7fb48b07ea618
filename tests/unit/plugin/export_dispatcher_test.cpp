#include "plugin/export_dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_test_support.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "srf/srf_codec.h"

namespace varnel {
namespace {

struct DialogCase {
  int fileTypeId;
  const char* title;
  const char* filter;
  const char* message;
};

class ExportDialog : public ExportHostTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ExportDialog, CancelledDialogShowsTheRowsMessage) {
  const DialogCase& c = GetParam();
  // The second argument is false, so the file has to come from a dialog, and with no queued answer
  // that dialog is cancelled.
  EXPECT_FALSE(exportToGifti(c.fileTypeId, false, false, false));
  ASSERT_EQ(ardanis::fileDialogRequests().size(), 1u);
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, c.title);
  EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, c.filter);
  EXPECT_EQ(ardanis::messageBoxes(), std::vector<std::string>{c.message});
  EXPECT_TRUE(ardanis::logLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExportDialog,
    ::testing::Values(DialogCase{2, "Please select the Ardanis surface file", "*.srf",
                                 "No surface file was selected. Procedure finished."},
                      DialogCase{3, "Please select the Ardanis mesh time course file", "*.mtc",
                                 "No mesh time course file was selected. Procedure finished."},
                      DialogCase{4, "Please select the Ardanis surface map file", "*.smp",
                                 "No surface map file was selected. Procedure finished."},
                      DialogCase{5, "Please select the Ardanis patch of interest file", "*.poi",
                                 "No *.poi file was selected. Procedure finished."}));

using ExportDispatch = ExportHostTest;

TEST_F(ExportDispatch, KindsWithoutARowExportNothing) {
  // These numbers lie just outside the handled range of 2 to 5, apart from -1. They count as
  // success with nothing done, whereas importFromGifti fails for 1, 0 and 6.
  for (int fileTypeId : {1, 0, 6, -1}) {
    EXPECT_TRUE(exportToGifti(fileTypeId, false, false, false)) << fileTypeId;
  }
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  EXPECT_TRUE(ardanis::messageBoxes().empty());
  EXPECT_TRUE(ardanis::logLines().empty());
}

TEST_F(ExportDispatch, ChosenSurfaceFileIsExported) {
  const SRFFile surface = tetrahedronSurface(path("S1_LH.srf"));
  // The surface must be on disk before the export, since the dialog hands over only a name.
  ASSERT_TRUE(encodeSRFFile(surface, surface.FileName));
  ardanis::queueFileAnswer(surface.FileName);
  EXPECT_TRUE(exportToGifti(2, false, false, false));
  EXPECT_TRUE(std::filesystem::exists(path("S1_LH.surf.gii")));
}

TEST_F(ExportDispatch, CurrentSurfaceNeedsNoDialog) {
  const SRFFile surface = tetrahedronSurface(path("S1_LH.srf"));
  ASSERT_TRUE(encodeSRFFile(surface, surface.FileName));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(surface.FileName, error)) << error;
  // The last argument asks for a label file too, which is written beside the surface file under
  // the same base name.
  EXPECT_TRUE(exportToGifti(2, true, false, true));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  EXPECT_TRUE(std::filesystem::exists(path("S1_LH.surf.gii")));
  EXPECT_TRUE(std::filesystem::exists(path("S1_LH.label.gii")));
}

TEST_F(ExportDispatch, NoCurrentSurfaceIsAFailure) {
  EXPECT_FALSE(exportToGifti(2, true, false, false));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  // An index of 0 or more means that the line is in the log.
  EXPECT_GE(logIndex("Reading of surface file did not succeed."), 0);
}

TEST_F(ExportDispatch, ConvertersThatFailFailTheExport) {
  for (int fileTypeId : {3, 4, 5}) {
    // Cleared for each type, or lines of the previous one would satisfy the check that this
    // failure was logged.
    ardanis::clearLog();
    ardanis::queueFileAnswer(path("missing.any"));
    EXPECT_FALSE(exportToGifti(fileTypeId, false, false, false)) << fileTypeId;
    EXPECT_FALSE(ardanis::logLines().empty()) << fileTypeId;
    // The second call fails for another reason: the host has no current document of this type.
    EXPECT_FALSE(exportToGifti(fileTypeId, true, false, false)) << fileTypeId;
  }
  EXPECT_TRUE(ardanis::messageBoxes().empty());
}

}  // namespace
}  // namespace varnel

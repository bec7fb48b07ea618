#pragma once
#include <cstddef>
#include <string>

#include "core/text_format.h"

namespace varnel {

// How much a failure text says about why a run failed. A failed run logs its
// cause first and then the lines that close every failure of its kind; a
// command running the plug-in reports the cause.
enum class ReasonRank {
  None = 0,      // not a failure text: progress, reports, results
  Closing = 1,   // "Reading of surface file did not succeed."
  Reading = 2,   // "Error while reading surface file NAME."
  Specific = 3,  // "Triangle 0 names vertex 9999, but the surface has 642 vertices."
};

// Every text the plug-in logs or shows in a message box when a run fails, in
// the order of the table in failure_texts.cpp.
enum class Failure {
  // Every run and every dialog.
  HostTooOld,
  InternalError,
  NoFileSelected,
  UnknownCommand,
  UnknownExportEncoding,
  OutputFolderTooLong,
  // Reading the host's files and objects.
  SurfaceVersionNotSupported,
  TriangleBeyondVertices,
  HostSurfaceCounts,
  HostSurfaceIncomplete,
  SurfaceFileUnreadable,
  SurfaceNotRead,
  FileNotAccessible,
  NoTimeCourseInMemory,
  HostTimeCourseCounts,
  TimeCourseWithoutTable,
  TimeCourseWithoutVertex,
  NoMemoryForHostTimeCourse,
  HostFileUnreadable,
  TimeCourseNotRead,
  HostMapsTooLarge,
  HostMapIncomplete,
  HostMapWithoutRoom,
  MapValuesUnreadable,
  MapsNotRead,
  PatchesNotRead,
  // Export.
  ExportFailed,
  ColorExportFailed,
  UnknownStructure,
  NotAGiftiSuffix,
  PatchListsShort,
  PatchesWithoutMeshSize,
  PatchVertexBeyondMesh,
  // Import.
  GiftiFileRefused,
  GiftiUnknownIntent,
  GiftiFileUnreadable,
  NoImportForIntents,
  SurfaceNotImported,
  TimeSeriesNotImported,
  MapsNotImported,
  LabelsNotImported,
  MeshVertexCountUnknown,
  DistributionParametersMissing,
  DistributionParameterUnusable,
  DistributionAnswerUnusable,
  TimeSeriesVertexMismatch,
  MapVertexMismatch,
  NewTimeCourseCounts,
  TimeCourseNotCreated,
  TimeCourseShort,
  MapsShort,
  TimeCourseNotLoaded,
  MapsNotLoaded,
  PatchesNotLoaded,
  NoLabelData,
  LabelVertexBeyondSurface,
  PatchTextUnwritable,
  FileNotSaved,
  TimeCourseNameTooLong,
  // Header reports.
  ReportNotWritten,
  GiftiReportUnreadable,
  Count,  // not a text: how many there are
};

struct FailureText {
  Failure failure;
  ReasonRank rank;
  // The printf format the plug-in formats the text with; line ends as the
  // host is given them.
  const char* format;
};

// The row of one failure text.
const FailureText& failureText(Failure failure);
// The format of one failure text, for formatText or as the text itself.
inline const char* failureFormat(Failure failure) { return failureText(failure).format; }

// Every row, in the order of Failure.
const FailureText* failureTextsBegin();
const FailureText* failureTextsEnd();

}  // namespace varnel

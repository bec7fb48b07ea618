/*
 * Maps a Failure to its rank and printf format by plain array indexing: the enumerator's number is
 * the row number. Nothing searches the table at run time, so its order carries meaning, and a
 * compile-time check ties it to the enum before a build can succeed. failureText hands out one
 * row, the begin and end pair spans them all, and the header's failureFormat goes through
 * failureText. The table is constant data, so what is handed out stays valid for the whole run.
 * Adding a failure takes two edits at matching places: an enumerator before Count and a row here.
 */
#include "core/failure_texts.h"

#include <iterator>

namespace varnel {
namespace {

using R = ReasonRank;

// The texts are the plug-in's own, each byte as the user sees it.
constexpr FailureText kFailureTexts[] = {
    {Failure::HostTooOld, R::Specific,
     "Can not execute this plugin - Ardanis KT version 2.2 or higher required."},
    {Failure::InternalError, R::Specific, "Varnel: the command stopped on an internal error: %s"},
    // What the dialog asked for: "surface file", "*.poi file".
    {Failure::NoFileSelected, R::Specific, "No %s was selected. Procedure finished."},
    {Failure::UnknownCommand, R::Specific, "Received unknown command: %s"},
    // The number, the parameter's name and the numbers it takes.
    {Failure::UnknownExportEncoding, R::Specific,
     "The export encoding %d is not known; %s takes %s."},
    {Failure::OutputFolderTooLong, R::Specific,
     "The output folder is longer than the %d bytes the plug-in takes."},

    {Failure::SurfaceVersionNotSupported, R::Specific, "SRF file version is not supported"},
    // Whose vertices: "the surface", "the current surface".
    {Failure::TriangleBeyondVertices, R::Specific,
     "Triangle %zu names vertex %d, but %s has %d vertices."},
    {Failure::HostSurfaceCounts, R::Specific,
     "The current surface has %d vertices and %d triangles."},
    {Failure::HostSurfaceIncomplete, R::Specific, "The current surface comes without its %s."},
    {Failure::SurfaceFileUnreadable, R::Reading, "Error while reading surface file %s."},
    {Failure::SurfaceNotRead, R::Closing, "Reading of surface file did not succeed."},
    {Failure::FileNotAccessible, R::Specific,
     "File could not be accessed.\nPlease check if it is opened in other programs."},
    {Failure::NoTimeCourseInMemory, R::Specific,
     "Could not get current mesh time course (MTC).\nPlease select the option 'Load in memory' "
     "when linking the MTC."},
    {Failure::HostTimeCourseCounts, R::Specific,
     "The host's mesh time course has %d vertices and %d volumes."},
    // Whose: "current", "host's new".
    {Failure::TimeCourseWithoutTable, R::Specific, "The %s mesh time course has no value table."},
    {Failure::TimeCourseWithoutVertex, R::Specific,
     "The %s mesh time course has no values for vertex %d."},
    {Failure::NoMemoryForHostTimeCourse, R::Specific,
     "There is not enough memory for the host's mesh time course."},
    // The kind's extension after the "*": "Error while reading *.mtc file."
    {Failure::HostFileUnreadable, R::Reading, "Error while reading *%s file."},
    {Failure::TimeCourseNotRead, R::Closing,
     "Reading of mesh time course (MTC) file did not succeed."},
    {Failure::HostMapsTooLarge, R::Specific,
     "The host holds %d maps of %d vertices, which no surface map file can."},
    {Failure::HostMapIncomplete, R::Specific,
     "The host handed out map %d without its values or name."},
    {Failure::HostMapWithoutRoom, R::Specific, "The host gave no room for map %d."},
    {Failure::MapValuesUnreadable, R::Reading, "Error while reading SMP data"},
    {Failure::MapsNotRead, R::Closing, "Reading of surface map did not succeed."},
    {Failure::PatchesNotRead, R::Closing, "Reading of patch of interest did not succeed."},

    {Failure::ExportFailed, R::Closing, "Export to GIfTI format did not succeed."},
    {Failure::ColorExportFailed, R::Closing,
     "Export Color Label Table to GIfTI format did not succeed."},
    {Failure::UnknownStructure, R::Specific,
     "The anatomical structure '%s' is not one Workbench knows."},
    {Failure::NotAGiftiSuffix, R::Specific,
     "The time-series suffix '%s' is no GIFTI file suffix such as .func.gii."},
    {Failure::PatchListsShort, R::Specific, "The patch lists are shorter than their counts."},
    {Failure::PatchesWithoutMeshSize, R::Specific,
     "The patches name no mesh size (NrOfMeshVertices %d): a label for every vertex needs it."},
    {Failure::PatchVertexBeyondMesh, R::Specific,
     "Vertex %d of patch %d lies outside the %d vertices of the mesh."},

    // The file and where in it the reader stopped, with what it found.
    {Failure::GiftiFileRefused, R::Specific, "GIFTI file %s, %s"},
    {Failure::GiftiUnknownIntent, R::Specific,
     "GIFTI file %s, DataArray %d: unknown Intent \"%s\""},
    {Failure::GiftiFileUnreadable, R::Reading, "The GIFTI file %s could not be read."},
    {Failure::NoImportForIntents, R::Specific,
     "GIfTI filetype not supported (check INTENT code by making headerdump)."},
    {Failure::SurfaceNotImported, R::Specific, "GIFTI surface not imported: %s"},
    {Failure::TimeSeriesNotImported, R::Specific, "GIFTI time series not imported: %s"},
    {Failure::MapsNotImported, R::Specific, "GIFTI surface map not imported: %s"},
    {Failure::LabelsNotImported, R::Specific, "GIFTI label data not imported: %s"},
    {Failure::MeshVertexCountUnknown, R::Specific, "Number of mesh vertices not determined."},
    {Failure::DistributionParametersMissing, R::Specific, "Distribution parameters missing."},
    {Failure::DistributionParameterUnusable, R::Specific,
     "Distribution parameter %d of DataArray %d is not a usable number: '%s'"},
    {Failure::DistributionAnswerUnusable, R::Specific,
     "The answer %g for distribution parameter %d is not usable."},
    {Failure::TimeSeriesVertexMismatch, R::Specific,
     "The number of vertices of the time series is not equal to number of vertices in surface. "
     "Process terminated."},
    {Failure::MapVertexMismatch, R::Specific,
     "The number of vertices of the map is not equal to number of vertices in surface. Process "
     "terminated."},
    {Failure::NewTimeCourseCounts, R::Specific,
     "The host's new mesh time course has %d vertices and %d volumes instead of %d and %d."},
    {Failure::TimeCourseNotCreated, R::Specific, "The host did not create the mesh time course."},
    {Failure::TimeCourseShort, R::Specific,
     "The mesh time course holds fewer values than its counts announce."},
    {Failure::MapsShort, R::Specific, "The surface maps do not hold a value for every vertex."},
    {Failure::TimeCourseNotLoaded, R::Specific,
     "Mesh time course file (MTC) could not be loaded on current surface file (SRF)."},
    {Failure::MapsNotLoaded, R::Specific,
     "Surface map (SMP) could not be loaded on current surface (SRF)."},
    {Failure::PatchesNotLoaded, R::Specific,
     "Patch of interest (POI) could not be loaded on current surface (SRF)."},
    {Failure::NoLabelData, R::Specific,
     "No label data found in GIFTI file!\nCannot convert to POI."},
    {Failure::LabelVertexBeyondSurface, R::Specific,
     "Vertex %d of the label data lies beyond the %d vertices of the surface.\nCannot convert to "
     "POI."},
    // Which text and why: "the name of patch 2 holds a line end, ...".
    {Failure::PatchTextUnwritable, R::Specific,
     "Patch file not written, as it would not read back as it is: %s."},
    // The format's name ("SRF") and the path.
    {Failure::FileNotSaved, R::Closing, "%s file not saved:\n%s"},
    // The host's record keeps a name of so many bytes.
    {Failure::TimeCourseNameTooLong, R::Specific,
     "The MTC file name %s is longer than the %d bytes the host keeps of it."},

    // The format's name: "SRF", "GIfTI".
    {Failure::ReportNotWritten, R::Closing, "Error while printing %s header data to ascii"},
    {Failure::GiftiReportUnreadable, R::Reading, "Error while reading GIfTI file %s."},
};

// Compares row and enumerator pairwise, then the two lengths. Both halves are needed: the loop
// finds rows that are swapped, doubled or left out in the middle, while the length finds what is
// missing or surplus at the end. It is constexpr so that the static_assert below can run it during
// compilation; it costs nothing at run time.
constexpr bool inFailureOrder() {
  for (size_t i = 0; i < std::size(kFailureTexts); ++i) {
    // Example: HostTooOld is 0, InternalError 1 and NoFileSelected 2. Were the last two rows
    // exchanged, i = 1 would meet a row whose failure is 2 and the check would fail. An enumerator
    // inserted without a row shifts the numbers after it, so the next row no longer equals its
    // index.
    if (static_cast<size_t>(kFailureTexts[i].failure) != i) return false;
  }
  // Count stands last in the enum and so equals the number of enumerators before it. A new last
  // enumerator without a row passes the loop, since the rows that exist still match, but leaves
  // the table one shorter than Count.
  return static_cast<size_t>(Failure::Count) == std::size(kFailureTexts);
}
// Keeps the unchecked index in failureText sound. When it fires, bring the rows into the order of
// the enum; removing it would let a failure be reported with the text and rank of another.
static_assert(inFailureOrder(), "one row per Failure, in its order");

}  // namespace

// Takes constant time and never fails for a real enumerator. Failure::Count is not a valid
// argument: its number is one past the last row. Whoever formats the row's text must pass
// arguments that fit its conversions in number, type and order; UnknownExportEncoding, for one,
// takes an int and then two strings. Changing a conversion in a row therefore means changing the
// places that fill it in.
const FailureText& failureText(Failure failure) {
  // An enum class does not convert to an index by itself, hence the cast.
  return kFailureTexts[static_cast<size_t>(failure)];
}

// The table has internal linkage, so other sources can walk it only through these two pointers.
// They form the usual half-open range, and the distance between them equals Failure::Count.
const FailureText* failureTextsBegin() { return std::begin(kFailureTexts); }
// One past the last row: a bound to compare with, not a row to read.
const FailureText* failureTextsEnd() { return std::end(kFailureTexts); }

}  // namespace varnel

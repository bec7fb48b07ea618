/*
 * Lists the header of a GIFTI image as plain text and delivers it to a file, the log or both. From
 * a path, the file is first read at Header depth and turned down with a log line if the read fails
 * or an intent is unknown. The whole report is then composed in one string, file metadata first
 * and the arrays after it, before any of it is handed on for output.
 */
#include "gifti/gifti_report.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_read.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/report_output.h"

namespace varnel {
namespace {

std::string reportError() { return formatText(failureFormat(Failure::ReportNotWritten), "GIfTI"); }

// What printf shows for a missing text.
const char* shown(const char* text) { return text != nullptr ? text : "(null)"; }

// Names and values are parallel arrays of meta.length entries. A null array or entry is shown as
// "(null)", so each pair still takes three lines and the numbering from 0 has no gaps.
void appendMetadata(std::string& text, const giiMetaData& meta) {
  for (int i = 0; i < meta.length; ++i) {
    text += formatText("Number: %d\n", i);
    text += formatText("Name: %s\n", shown(meta.name != nullptr ? meta.name[i] : nullptr));
    text += formatText("Value: %s\n", shown(meta.value != nullptr ? meta.value[i] : nullptr));
  }
}

// Only the first coordinate system is listed; an array without one lists none.
void appendCoordinateSystem(std::string& text, const giiDataArray& array) {
  // The count and both pointers are tested before the first system is dereferenced.
  if (array.numCS < 1 || array.coordsys == nullptr || array.coordsys[0] == nullptr) return;
  const giiCoordSystem& system = *array.coordsys[0];
  text += formatText("Data space: %s\n", shown(system.dataspace));
  text += formatText("XForm space: %s\n", shown(system.xformspace));
  text += "Matrix data:\n";
  for (const auto& row : system.xform) {
    text += formatText("\t%f\t%f\t%f\t%f\n", row[0], row[1], row[2], row[3]);
  }
}

// Here `number` counts from 1, unlike the reader's array indexes, which start at 0.
void appendDataArray(std::string& text, const giiDataArray& array, int number) {
  text += formatText("\nDataArray %i\nGIfTI intent: \n%s\n", number,
                     shown(gifti_intent_to_string(array.intent)));
  text += formatText("GIfTI data type: \n%s\n", shown(gifti_datatype2str(array.datatype)));
  text += formatText("ArrayIndexingOrder: %d\n", array.ind_ord);
  text += formatText("Dimensionality: %d\n", array.num_dim);
  // Dim0 and Dim1 are listed whatever the dimensionality, Dim2 only from three dimensions up: a
  // 642 x 3 array gives two lines.
  text += formatText("Dim0: %d\n", array.dims[0]);
  text += formatText("Dim1: %d\n", array.dims[1]);
  if (array.num_dim > 2) text += formatText("Dim2: %d\n", array.dims[2]);
  text += formatText("Encoding: %s\n",
                     shown(gifti_list_index2string(gifti_encoding_list, array.encoding)));
  text +=
      formatText("Endian: %s\n", shown(gifti_list_index2string(gifti_endian_list, array.endian)));
  // The library reads an absent external file name as an empty one.
  const bool external = array.ext_fname != nullptr && array.ext_fname[0] != '\0';
  text += formatText("External file name: %s\n", external ? array.ext_fname : "(null)");
  text += formatText("External file offset: %lld\n", array.ext_offset);
  text += formatText("Number of MetaData tags of DataArray: %d\n", array.meta.length);
  appendMetadata(text, array.meta);
  if (array.intent == NIFTI_INTENT_POINTSET) appendCoordinateSystem(text, array);
}

}  // namespace

std::string composeGiftiHeader(const gifti_image& image, const std::string& fileName) {
  std::string text = formatText("\nGIfTI filename: \n%s\n", fileName.c_str());
  text += formatText("Number of MetaData tags: %d\n", image.meta.length);
  appendMetadata(text, image.meta);
  // A null array is skipped but keeps its number: with the second of three missing, the report
  // lists DataArray 1 and DataArray 3.
  for (int i = 0; i < image.numDA && image.darray != nullptr; ++i) {
    if (image.darray[i] != nullptr) appendDataArray(text, *image.darray[i], i + 1);
  }
  return text;
}

// The image is only borrowed. Without one, the failure text goes to the log even when `toLog` is
// false.
bool reportGiftiHeader(const gifti_image* image, bool toFile, bool toLog,
                       const std::string& fileName) {
  if (image == nullptr) {
    ktLogText(reportError());
    return false;
  }
  // Text-mode file, as the host platform writes it.
  return deliverReport(composeGiftiHeader(*image, fileName), fileName, toFile, toLog,
                       LineEnds::CRLF, reportError());
}

bool printGiftiHeader(const std::string& path, bool toFile, bool toLog) {
  // The header and metadata only: the report lists no data values.
  std::string problem;
  GiftiFileRead read;
  if (!readGiftiImage(path, GiftiReadDepth::Header, read, problem)) {
    // The reader's own explanation is preferred; the general text with the path is used only when
    // it gave none.
    ktLogText(!problem.empty()
                  ? problem
                  : formatText(failureFormat(Failure::GiftiReportUnreadable), path.c_str()));
    return false;
  }
  // The report would show an intent it does not know as none.
  if (!read.unknownIntents.empty()) {
    // Only the first unknown intent is logged, even if several arrays have one.
    ktLogText(unknownIntentLine(path, read.unknownIntents.front()));
    return false;
  }
  // `read` keeps the image alive until the report has been delivered.
  return reportGiftiHeader(read.image.get(), toFile, toLog, path);
}

}  // namespace varnel

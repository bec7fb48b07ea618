/*
 * Prints the fields of the given files as indented text or as one JSON list. runShow() checks each
 * file's name and kind, then fills a Shown tree through the host kind's own show function or, for
 * kinds without a row, through showGifti(). The tree is printed only after the file was read in
 * full, and FileOutcomes collects refusals and failures for the exit status. readGiftiFile() is a
 * separate entry that loads a whole GIFTI file, with the same fallback message.
 */
#include "host/cli/show_command.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

#include "core/file_kinds.h"
#include "core/text_format.h"
#include "gifti/gifti_read.h"
#include "host/cli/dialog_file.h"
#include "host/cli/file_outcomes.h"
#include "host/cli/host_kinds.h"
#include "host/cli/input_kinds.h"
#include "host/cli/shown_fields.h"

namespace varnel_cli {
namespace {

// A std::string must not be built from a null pointer, and gifticlib leaves absent texts null.
std::string orNone(const char* text) { return text != nullptr ? text : ""; }

// Why a GIFTI file failed when the reader names no check of its own.
constexpr const char* kUnreadableGifti = "cannot be read as GIFTI";

// Pairs without a name are skipped; a name without a value is shown with an empty text.
Shown metadata(const nvpairs& meta) {
  Shown s = Shown::group();
  for (int i = 0; i < meta.length; ++i) {
    if (meta.name == nullptr || meta.name[i] == nullptr) continue;
    s.add(meta.name[i], Shown::text(meta.value != nullptr ? orNone(meta.value[i]) : ""));
  }
  return s;
}

Shown gifti_values(const giiDataArray& da) {
  // Without data the count is 0, whatever nvals says, so the summaries below never read through a
  // null pointer.
  const size_t n = da.data != nullptr && da.nvals > 0 ? static_cast<size_t>(da.nvals) : 0;
  switch (da.datatype) {
    case NIFTI_TYPE_FLOAT32:
      return summaryOf(static_cast<const float*>(da.data), n);
    case NIFTI_TYPE_FLOAT64:
      return summaryOf(static_cast<const double*>(da.data), n);
    case NIFTI_TYPE_INT32:
      return summaryOf(static_cast<const int32_t*>(da.data), n);
    case NIFTI_TYPE_UINT32:
      return summaryOf(static_cast<const uint32_t*>(da.data), n);
    case NIFTI_TYPE_INT16:
      return summaryOf(static_cast<const int16_t*>(da.data), n);
    case NIFTI_TYPE_UINT16:
      return summaryOf(static_cast<const uint16_t*>(da.data), n);
    case NIFTI_TYPE_INT8:
      return summaryOf(static_cast<const int8_t*>(da.data), n);
    case NIFTI_TYPE_UINT8:
      return summaryOf(static_cast<const uint8_t*>(da.data), n);
    case NIFTI_TYPE_INT64:
      return summaryOf(static_cast<const int64_t*>(da.data), n);
    case NIFTI_TYPE_UINT64:
      return summaryOf(static_cast<const uint64_t*>(da.data), n);
    default:
      // Types without a case here, such as RGB24 or complex numbers, get the summary of no values.
      return summaryOf(static_cast<const float*>(nullptr), 0);
  }
}

bool showGifti(const std::string& path, Shown& s, std::string& problem) {
  varnel::GiftiFileRead read;
  // Each array is summed up as it is read and let go: one array's memory at a time.
  std::vector<Shown> summaries;
  const auto summarize = [&summaries](int index, const giiDataArray& da) {
    if (summaries.size() <= static_cast<size_t>(index)) {
      // Fills any gap with the summary of an empty array. If array 2 came first, slots 0 and 1
      // would hold that until their own arrive.
      summaries.resize(static_cast<size_t>(index) + 1, gifti_values(giiDataArray{}));
    }
    summaries[static_cast<size_t>(index)] = gifti_values(da);
  };
  if (!varnel::readGiftiImageArrayByArray(path, summarize, read, problem)) {
    // The reader may fail without saying why; the user still gets a reason.
    if (problem.empty()) problem = kUnreadableGifti;
    return false;
  }
  const gifti_image* image = read.image.get();
  s.add("Version", Shown::text(orNone(image->version)));
  s.add("NumberOfDataArrays", Shown::integer(image->numDA));
  s.add("MetaData", metadata(image->meta));
  Shown& labels = s.add("LabelTable", Shown::list());
  const giiLabelTable& table = image->labeltable;
  for (int i = 0; i < table.length; ++i) {
    Shown& label = labels.append(Shown::group());
    // A table without keys is shown with each label's position as its key.
    label.add("Key", Shown::integer(table.key != nullptr ? table.key[i] : i));
    label.add("Label", Shown::text(table.label != nullptr ? orNone(table.label[i]) : ""));
    if (table.rgba != nullptr) {
      // Four floats per label, in the order red, green, blue, alpha: label 2 has its red at index
      // 8.
      label.add("Red", Shown::number(table.rgba[4 * i]));
      label.add("Green", Shown::number(table.rgba[4 * i + 1]));
      label.add("Blue", Shown::number(table.rgba[4 * i + 2]));
      label.add("Alpha", Shown::number(table.rgba[4 * i + 3]));
    }
  }
  Shown& arrays = s.add("DataArrays", Shown::list());
  for (int i = 0; i < image->numDA; ++i) {
    // A missing array is left out of the list, but `i` still counts it, which keeps the unknown
    // intents and the summaries matched to their arrays.
    if (image->darray == nullptr || image->darray[i] == nullptr) continue;
    const giiDataArray& da = *image->darray[i];
    Shown& a = arrays.append(Shown::group());
    std::string intent = orNone(gifti_intent_to_string(da.intent));
    // An Intent gifticlib has no code for is shown as the file names it.
    for (const varnel::GiftiUnknownIntent& unknown : read.unknownIntents) {
      if (unknown.array == i) intent = unknown.name;
    }
    a.add("Intent", Shown::text(intent));
    a.add("DataType", Shown::text(orNone(gifti_datatype2str(da.datatype))));
    a.add("ArrayIndexingOrder",
          Shown::text(orNone(gifti_list_index2string(gifti_index_order_list, da.ind_ord))));
    a.add("Dimensionality", Shown::integer(da.num_dim));
    // dims holds six entries in gifticlib, so a larger num_dim from the file must not run past
    // them.
    for (int d = 0; d < da.num_dim && d < 6; ++d)
      a.add("Dim" + std::to_string(d), Shown::integer(da.dims[d]));
    a.add("Encoding",
          Shown::text(orNone(gifti_list_index2string(gifti_encoding_list, da.encoding))));
    a.add("Endian", Shown::text(orNone(gifti_list_index2string(gifti_endian_list, da.endian))));
    a.add("ExternalFileName", Shown::text(orNone(da.ext_fname)));
    a.add("ExternalFileOffset", Shown::integer(da.ext_offset));
    a.add("MetaData", metadata(da.meta));
    Shown& systems = a.add("CoordinateSystems", Shown::list());
    for (int c = 0; c < da.numCS && da.coordsys != nullptr; ++c) {
      const giiCoordSystem* cs = da.coordsys[c];
      if (cs == nullptr) continue;
      Shown& system = systems.append(Shown::group());
      system.add("DataSpace", Shown::text(orNone(cs->dataspace)));
      system.add("TransformedSpace", Shown::text(orNone(cs->xformspace)));
      Shown& matrix = system.add("MatrixData", Shown::list());
      // The transform is a 4 by 4 matrix, shown as a list of four rows.
      for (int r = 0; r < 4; ++r) {
        Shown& row = matrix.append(Shown::list());
        for (int k = 0; k < 4; ++k) row.append(Shown::number(cs->xform[r][k]));
      }
    }
    // The summary made during reading is used because the array's data has been let go since. Only
    // an array past the last one summarized is summed up here.
    a.add("Values", static_cast<size_t>(i) < summaries.size() ? summaries[static_cast<size_t>(i)]
                                                              : gifti_values(da));
  }
  return true;
}

}  // namespace

bool readGiftiFile(const std::string& path, varnel::GiftiFileRead& read, std::string& problem) {
  if (varnel::readGiftiImage(path, varnel::GiftiReadDepth::Data, read, problem)) return true;
  if (problem.empty()) problem = kUnreadableGifti;
  return false;
}

int runShow(const Options& o) {
  FileOutcomes outcomes("shown");
  Shown all = Shown::list();
  for (const std::string& file : o.files) {
    std::string problem = dialogFileProblem(file, "");
    const varnel::FileKindNames* kind = kindOfExtension(file, true);
    // The first problem found is the one told. Past the check below, `kind` is known not to be
    // null.
    if (problem.empty() && kind == nullptr) problem = file + " " + notOfTheKinds(true);
    if (!problem.empty()) {
      outcomes.refused(problem);
      continue;
    }
    Shown s = Shown::group();
    s.add("File", Shown::text(file));
    s.add("Kind", Shown::text(kind->word));
    const HostKindRow* row = hostKindRow(kind->fileTypeId);
    // A kind with no row among the host kinds is read as GIFTI.
    const bool ok = row != nullptr ? row->show(file, s, problem) : showGifti(file, s, problem);
    if (!ok) {
      // What was already added to `s` is dropped with it, so a file that fails halfway prints no
      // partial fields and is absent from the JSON.
      outcomes.failed(file, problem);
      continue;
    }
    outcomes.succeeded();
    if (o.json) {
      all.append(std::move(s));
    } else {
      s.writeText(std::cout, 0);
      std::cout << '\n';
    }
  }
  // JSON is written once, after the last file, so that the output is a single document. It is a
  // list even for one file, and an empty one when none could be shown.
  if (o.json) {
    all.writeJson(std::cout, 0);
    std::cout << '\n';
  }
  std::cout.flush();
  return outcomes.finish();
}

}  // namespace varnel_cli

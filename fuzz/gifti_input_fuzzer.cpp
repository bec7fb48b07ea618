// Every input becomes a GIFTI file that a user picks: the import (with the
// same file as its colours file) and the header print read it as they read
// any file, through our reader. A crash, a sanitizer report, a leak or a hang
// is a finding, and so is an image that does not come back the same once
// gifticlib has written it: a file with its data inside and texts that XML
// keeps as they are reads back as it was read, in all that gifticlib writes
// back (not the dimensions beyond an array's dimensionality, nor a label
// table with an entry without a name).
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_read.h"
#include "gifti/gifti_report.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"
#include "plugin/import_dispatcher.h"

namespace {

// Texts gifticlib writes in CDATA sections and attribute values that read
// back unchanged: no "]]>", and in attributes nothing XML escapes or
// normalises.
bool keptInCdata(const char* text) {
  return text == nullptr || std::strstr(text, "]]>") == nullptr;
}
bool keptInAttribute(const char* text) {
  return text == nullptr || std::strpbrk(text, "<>&\"'\t\n\r") == nullptr;
}
bool keptPairs(const nvpairs& pairs, bool attribute) {
  for (int i = 0; i < pairs.length; ++i) {
    const bool kept = attribute ? keptInAttribute(pairs.name[i]) && keptInAttribute(pairs.value[i])
                                : keptInCdata(pairs.name[i]) && keptInCdata(pairs.value[i]);
    if (!kept) return false;
  }
  return true;
}

// Whether the property holds for the image at all.
bool roundTrips(const gifti_image& image) {
  if (!keptPairs(image.meta, false) || !keptPairs(image.ex_atrs, true) ||
      !keptInAttribute(image.version)) {
    return false;
  }
  for (int i = 0; i < image.labeltable.length; ++i) {
    if (!keptInCdata(image.labeltable.label[i])) return false;
  }
  for (int i = 0; i < image.numDA; ++i) {
    const giiDataArray& da = *image.darray[i];
    if (da.encoding == GIFTI_ENCODING_EXTBIN || da.intent == varnel::kUnknownGiftiIntent ||
        !keptPairs(da.meta, false)) {
      return false;
    }
    for (int c = 0; c < da.numCS; ++c) {
      if (!keptInCdata(da.coordsys[c]->dataspace) || !keptInCdata(da.coordsys[c]->xformspace)) {
        return false;
      }
    }
  }
  return true;
}

// gifticlib writes no label without a name, and the labels after one with
// the wrong colours.
bool writesLabelTable(const giiLabelTable& table) {
  for (int i = 0; i < table.length; ++i) {
    if (table.label[i] == nullptr) return false;
  }
  return true;
}

bool sameText(const char* a, const char* b) {
  return (a == nullptr || *a == '\0') ? (b == nullptr || *b == '\0')
                                      : b != nullptr && std::strcmp(a, b) == 0;
}

// gifticlib writes its version into the image's metadata, in place of any given.
bool samePairs(const nvpairs& a, const nvpairs& b, const char* without = nullptr) {
  std::vector<std::pair<const char*, const char*>> x, y;
  for (int i = 0; i < a.length; ++i) {
    if (without == nullptr || !sameText(a.name[i], without)) x.emplace_back(a.name[i], a.value[i]);
  }
  for (int i = 0; i < b.length; ++i) {
    if (without == nullptr || !sameText(b.name[i], without)) y.emplace_back(b.name[i], b.value[i]);
  }
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!sameText(x[i].first, y[i].first) || !sameText(x[i].second, y[i].second)) return false;
  }
  return true;
}

// Written with six decimals: as near as that.
bool near(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-6 + 1e-6 * std::fabs(a);
}

std::string differenceOf(const gifti_image& a, const gifti_image& b) {
  if (!samePairs(a.meta, b.meta, "gifticlib-version")) return "image metadata";
  if (!samePairs(a.ex_atrs, b.ex_atrs) || !sameText(a.version, b.version)) return "attributes";
  const giiLabelTable& la = a.labeltable;
  const giiLabelTable& lb = b.labeltable;
  if (writesLabelTable(la)) {
    if (la.length != lb.length || (la.rgba == nullptr) != (lb.rgba == nullptr)) return "labels";
    for (int i = 0; i < la.length; ++i) {
      if (la.key[i] != lb.key[i] || !sameText(la.label[i], lb.label[i])) return "labels";
      for (int c = 0; la.rgba != nullptr && c < 4; ++c) {
        if (!near(la.rgba[4 * i + c], lb.rgba[4 * i + c])) return "label colours";
      }
    }
  }
  if (a.numDA != b.numDA) return "array count";
  for (int i = 0; i < a.numDA; ++i) {
    const giiDataArray& x = *a.darray[i];
    const giiDataArray& y = *b.darray[i];
    if (x.intent != y.intent || x.datatype != y.datatype || x.ind_ord != y.ind_ord ||
        x.num_dim != y.num_dim || x.nvals != y.nvals || x.nbyper != y.nbyper) {
      return "array attributes";
    }
    // gifticlib writes the dimensions up to the dimensionality only.
    for (int k = 0; k < x.num_dim && k < GIFTI_DARRAY_DIM_LEN; ++k) {
      if (x.dims[k] != y.dims[k]) return "array attributes";
    }
    // gifticlib writes no extra attributes of an array.
    if (!samePairs(x.meta, y.meta)) return "array metadata";
    if (x.numCS != y.numCS) return "coordinate systems";
    for (int c = 0; c < x.numCS; ++c) {
      const giiCoordSystem& p = *x.coordsys[c];
      const giiCoordSystem& q = *y.coordsys[c];
      if (!sameText(p.dataspace, q.dataspace) || !sameText(p.xformspace, q.xformspace)) {
        return "coordinate spaces";
      }
      for (int k = 0; k < 16; ++k) {
        if (!near(p.xform[k / 4][k % 4], q.xform[k / 4][k % 4])) return "coordinate matrix";
      }
    }
    const size_t bytes = static_cast<size_t>(x.nvals) * static_cast<size_t>(x.nbyper);
    if ((x.data == nullptr) != (y.data == nullptr) ||
        (bytes > 0 && std::memcmp(x.data, y.data, bytes) != 0)) {
      return "data";
    }
  }
  return "";
}

void checkRoundTrip(gifti_image& image, const std::string& copy) {
  if (!roundTrips(image)) return;
  for (int i = 0; i < image.numDA; ++i) {
    image.darray[i]->encoding = GIFTI_ENCODING_B64BIN;
    image.darray[i]->endian = gifti_get_this_endian();
  }
  if (gifti_write_image(&image, copy.c_str(), 1) != 0) return;
  varnel::GiftiFileRead back;
  std::string problem;
  if (!varnel::readGiftiImage(copy, varnel::GiftiReadDepth::Data, back, problem)) {
    std::fprintf(stderr, "gifticlib's copy is refused: %s\n", problem.c_str());
    std::abort();
  }
  const std::string difference = differenceOf(image, *back.image);
  if (!difference.empty()) {
    std::fprintf(stderr, "gifticlib's copy reads back with other %s\n", difference.c_str());
    std::abort();
  }
}

std::string& workFolder() {
  static std::string folder;
  return folder;
}

void removeWorkFolder() {
  std::error_code error;
  std::filesystem::remove_all(workFolder(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnel::setModuleLookup(nullptr);
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) std::abort();
  char pattern[] = "/tmp/varnel-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  workFolder() = pattern;
  std::atexit(removeWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string gifti = workFolder() + "/input.surf.gii";
  std::FILE* file = std::fopen(gifti.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  std::string problem;
  varnel::GiftiFileRead read;
  if (varnel::readGiftiImage(gifti, varnel::GiftiReadDepth::Data, read, problem)) {
    checkRoundTrip(*read.image, workFolder() + "/copy.gii");
  }
  read = varnel::GiftiFileRead{};
  // A fresh host each time: what one input leaves there is freed before the
  // next, so libFuzzer's leak check only runs when something did leak.
  ardanis::resetHost();
  ardanis::queueFileAnswer(gifti);
  ardanis::queueFileAnswer(gifti);
  varnel::importFromGifti(2, true, true, false, true);
  varnel::printGiftiHeader(gifti, false, true);

  std::error_code error;
  std::filesystem::remove(workFolder() + "/input.surf.srf", error);
  ardanis::resetHost();
  return 0;
}

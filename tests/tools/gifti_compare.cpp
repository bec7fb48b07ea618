// Reads each GIFTI file named with Varnel's reader and with gifticlib's own
// and says whether the two images are equal, data included. Varnel leaves out
// the white space around names and values, which gifticlib keeps: theirs are
// trimmed the same way before the two are compared. gifticlib opens external
// data from the current folder: run it from the file's folder.
//   varnel_gifti_compare FILE...   exit 0 when all are equal, 1 when one differs
//                                  or our reader refuses it
//   varnel_gifti_compare --rewrite IN OUT   our reading of IN, written by
//                                  gifticlib as Base64 to OUT, for another
//                                  reader to compare with IN
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gifti/gifti_read.h"

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without the white space at its ends, in place; none when nothing is left.
void trim(char*& text) {
  if (text == nullptr) return;
  size_t begin = 0, end = std::strlen(text);
  while (begin < end && isXmlSpace(text[begin])) ++begin;
  while (end > begin && isXmlSpace(text[end - 1])) --end;
  if (begin == end) {
    std::free(text);
    text = nullptr;
    return;
  }
  std::memmove(text, text + begin, end - begin);
  text[end - begin] = '\0';
}

void trimPairs(nvpairs& pairs) {
  for (int i = 0; i < pairs.length; ++i) {
    trim(pairs.name[i]);
    trim(pairs.value[i]);
  }
}

void trimTexts(gifti_image& image) {
  trimPairs(image.meta);
  for (int i = 0; i < image.labeltable.length; ++i) trim(image.labeltable.label[i]);
  for (int i = 0; i < image.numDA; ++i) {
    giiDataArray& array = *image.darray[i];
    trimPairs(array.meta);
    for (int c = 0; c < array.numCS; ++c) {
      trim(array.coordsys[c]->dataspace);
      trim(array.coordsys[c]->xformspace);
    }
  }
}

int rewrite(const std::string& in, const std::string& out) {
  varnel::GiftiFileRead ours;
  std::string problem;
  if (!varnel::readGiftiImage(in, varnel::GiftiReadDepth::Data, ours, problem)) {
    std::printf("%s: refused: %s\n", in.c_str(), problem.c_str());
    return 1;
  }
  for (int i = 0; i < ours.image->numDA; ++i) {
    giiDataArray& array = *ours.image->darray[i];
    array.encoding = GIFTI_ENCODING_B64BIN;
    array.endian = gifti_get_this_endian();
    gifti_free_nvpairs(&array.ex_atrs);
  }
  return gifti_write_image(ours.image.get(), out.c_str(), 1) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  gifti_set_verb(0);
  if (argc == 4 && std::string(argv[1]) == "--rewrite") return rewrite(argv[2], argv[3]);
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    varnel::GiftiFileRead ours;
    std::string problem;
    if (!varnel::readGiftiImage(path, varnel::GiftiReadDepth::Data, ours, problem)) {
      std::printf("%s: refused: %s\n", path.c_str(), problem.c_str());
      ++failed;
      continue;
    }
    varnel::GiftiImagePtr theirs(gifti_read_image(path.c_str(), 1));
    if (!theirs) {
      std::printf("%s: gifticlib cannot read it\n", path.c_str());
      ++failed;
      continue;
    }
    trimTexts(*theirs);
    // Verbose: gifticlib names each difference on standard output.
    if (gifti_compare_gifti_images(ours.image.get(), theirs.get(), 1, 3) != 0) {
      std::printf("%s: differs\n", path.c_str());
      ++failed;
      continue;
    }
    std::printf("%s: equal\n", path.c_str());
  }
  return failed == 0 ? 0 : 1;
}

/*
 * Checks the table of file kinds through its lookups by path, word, extension and id and through
 * the lists joined from it, then two text helpers. A lookup that finds nothing gives null, so the
 * tests rule that out before they read a result. Paths match whatever their case, while words and
 * extensions must match exactly.
 */
#include "core/file_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text_format.h"

namespace varnel {
namespace {

// The flag decides whether GIFTI is listed, and the last separator stands only before the final
// name.
TEST(FileKinds, ListsAreJoinedInFileTypeIdOrder) {
  EXPECT_EQ(joinedKindNames(&FileKindNames::word, false, ", ", " or "), "srf, mtc, smp or poi");
  EXPECT_EQ(joinedKindNames(&FileKindNames::word, false, "|", "|"), "srf|mtc|smp|poi");
  EXPECT_EQ(joinedKindNames(&FileKindNames::extension, true, ", ", " or "),
            ".gii, .srf, .mtc, .smp or .poi");
}

TEST(FileKinds, PathsAndWordsNameOnlyHostFormats) {
  const struct {
    const char* text;
    bool gifti;      // the GIFTI suffix is looked up, not the extension
    int fileTypeId;  // 0: none
  } cases[] = {
      {"S1_LH.srf", false, kSRFFileType},
      {"/d/RUN.MTC", false, kMTCFileType},
      {"maps.func.gii", true, kSMPFileType},
      {"p.LABEL.GII", true, kPOIFileType},
      {"a.surf.gii", false, 0},
      {"a.gii", true, 0},
      {"a.gii", false, 0},
      {"srf", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // With the flag set, "a.gii" fails because a bare .gii tells no host format; without it,
    // "a.surf.gii" fails because only its last extension, .gii, counts. Null is turned into 0 so
    // that one comparison serves both outcomes.
    const FileKindNames* kind = hostKindOfPath(c.text, c.gifti);
    EXPECT_EQ(kind != nullptr ? kind->fileTypeId : 0, c.fileTypeId);
  }
  ASSERT_NE(hostKindOfWord("poi"), nullptr);
  EXPECT_EQ(hostKindOfWord("poi")->fileTypeId, kPOIFileType);
  EXPECT_EQ(hostKindOfWord("gii"), nullptr);
  EXPECT_EQ(hostKindOfWord("SRF"), nullptr);
}

TEST(FileKinds, ExtensionsAreLookedUpExactlyGiftiIncluded) {
  ASSERT_NE(fileKindOfExtension(".gii"), nullptr);
  EXPECT_STREQ(fileKindOfExtension(".gii")->userName, "a GIFTI file");
  EXPECT_STREQ(fileKindOfExtension(".smp")->userName, "a surface map file");
  EXPECT_EQ(fileKindOfExtension(".SMP"), nullptr);
  EXPECT_EQ(fileKindOfExtension(".surf.gii"), nullptr);
}

TEST(FileKinds, EveryDialogShowsItsKindsFilter) {
  for (const FileKindNames* kind = fileKindsBegin(); kind != fileKindsEnd(); ++kind) {
    SCOPED_TRACE(kind->word);
    // Compares addresses: the lookup by id must return the table's own entry, not an equal copy.
    EXPECT_EQ(&fileKind(kind->fileTypeId), kind);
    EXPECT_EQ(std::string(kind->filter), std::string("*") + kind->extension);
    EXPECT_STREQ(kind->printDialog.filter, kind->filter);
    // GIFTI is only printed; every host format is exported and imported too.
    const bool host = kind->fileTypeId != kGiftiFileType;
    // For GIFTI both titles must be null, and its export filter is not looked at.
    EXPECT_EQ(kind->exportDialog.title != nullptr, host);
    EXPECT_EQ(kind->importDialogTitle != nullptr, host);
    if (host) {
      EXPECT_STREQ(kind->exportDialog.filter, kind->filter);
    }
  }
  EXPECT_EQ(fileKindNames(0), nullptr);
  EXPECT_EQ(fileKindNames(6), nullptr);
}

TEST(TextFormat, BoundedTextStopsAtItsZeroByteOrItsField) {
  char field[4] = {'a', 'b', '\0', 'd'};
  EXPECT_EQ(boundedText(field), "ab");
  // Four letters fill the field and leave no zero byte, so only the array's size ends the text.
  std::memcpy(field, "wxyz", 4);
  EXPECT_EQ(boundedText(field), "wxyz");
  EXPECT_EQ(boundedText(field, 2), "wx");
}

TEST(TextFormat, EndsWithIgnoresAsciiCase) {
  EXPECT_TRUE(endsWithIgnoringCase("S1.SURF.Gii", ".surf.gii"));
  EXPECT_TRUE(endsWithIgnoringCase("x", ""));
  // A text shorter than the suffix must simply fail to match.
  EXPECT_FALSE(endsWithIgnoringCase("gii", ".gii"));
  EXPECT_FALSE(endsWithIgnoringCase("a.gif", ".gii"));
}

}  // namespace
}  // namespace varnel

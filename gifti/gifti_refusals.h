#pragma once

namespace varnel {

// Every text the GIFTI reader refuses a file with, in the order of the table
// in gifti_refusals.cpp. A refusal reaches the user as "GIFTI file NAME,
// WHERE: WHAT" (Failure::GiftiFileRefused), WHERE one of the two frames.
enum class GiftiRefusal {
  // Where: the frames around the other texts.
  AtLine,
  InArray,
  // The file.
  FileCannotBeOpened,
  FileCannotBeRead,
  NoMemoryForFile,
  // Its structure.
  EntityDeclarations,
  RootNotGifti,
  ElementInside,
  ElementTwice,
  ElementTooDeep,
  ElementWithout,
  ArrayCountMissing,
  MoreArraysThanCount,
  ArrayCountMismatch,
  // An array's attributes.
  AttributeMissing,
  UnknownAttributeValue,
  AsciiTypeNotRead,
  DimensionalityOutOfRange,
  NotWholeNonNegative,
  DimensionTooLarge,
  DimensionsTooLarge,
  // ASCII data.
  NumberTooLong,
  NotANumberOfType,
  NumberCountMismatch,
  NoMemoryForData,
  // Base64 data.
  NotBase64,
  Base64AfterEnd,
  MisplacedPadding,
  Base64CutShort,
  Base64SizeMismatch,
  // Compressed data.
  NoMemoryToInflate,
  DataAfterStream,
  CompressedTooLarge,
  CompressedDamaged,
  CompressedCutShort,
  CompressedSizeMismatch,
  // External data.
  ExternalNameOutside,
  ExternalMissing,
  ExternalNotRegular,
  ExternalCannotBeRead,
  ExternalChanged,
  ExternalLinkOutside,
  ExternalTooShort,
  // The label table.
  LabelValueNotNumber,
  LabelWithoutKey,
  Count,  // not a text: how many there are
};

struct GiftiRefusalText {
  GiftiRefusal refusal;
  const char* format;  // printf, for formatText
};

const GiftiRefusalText& giftiRefusalText(GiftiRefusal refusal);
inline const char* refusalFormat(GiftiRefusal refusal) { return giftiRefusalText(refusal).format; }

}  // namespace varnel

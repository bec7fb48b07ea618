/*
 * Keeps one constant table that pairs each refusal with its printf format, and finds a row by
 * using the enum value itself as the index, with no search. The rows therefore have to stand in
 * the order of the enum in gifti_refusals.h, which a compile-time check enforces. Whoever formats
 * a text must pass arguments that match its conversions in number, type and order, so changing a
 * conversion here means changing the callers that fill it.
 */
#include "gifti/gifti_refusals.h"

#include <cstddef>
#include <iterator>

namespace varnel {
namespace {

using G = GiftiRefusal;

// The manual lists each of them (a test checks it), the placeholders there
// standing for the conversions.
constexpr GiftiRefusalText kRefusals[] = {
    {G::AtLine, "line %lu: %s"},
    {G::InArray, "DataArray %lld: %s"},

    {G::FileCannotBeOpened, "the file cannot be opened"},
    {G::FileCannotBeRead, "the file cannot be read"},
    {G::NoMemoryForFile, "no memory to read the file"},

    {G::EntityDeclarations, "entity declarations are not read"},
    {G::RootNotGifti, "the root element is %s, not GIFTI"},
    {G::ElementInside, "%s inside %s"},
    {G::ElementTwice, "more than one %s in %s"},
    {G::ElementTooDeep, "%s nested too deep"},
    {G::ElementWithout, "%s without %s"},
    {G::ArrayCountMissing, "NumberOfDataArrays is missing"},
    {G::MoreArraysThanCount, "more DataArrays than NumberOfDataArrays (%lld)"},
    {G::ArrayCountMismatch, "NumberOfDataArrays is %lld, but the file holds %lld"},

    // The attribute's name: "DataType", "Dim1", "ExternalFileName".
    {G::AttributeMissing, "%s is missing"},
    {G::UnknownAttributeValue, "unknown %s \"%s\""},
    {G::AsciiTypeNotRead, "ASCII data of %s are not read"},
    {G::DimensionalityOutOfRange, "Dimensionality \"%s\" is not 1 to %d"},
    // The attribute's name and value: "Dim0", "ExternalFileOffset", "NumberOfDataArrays".
    {G::NotWholeNonNegative, "%s \"%s\" is not a whole non-negative number"},
    {G::DimensionTooLarge, "%s \"%s\" is larger than %d"},
    {G::DimensionsTooLarge, "dimensions %s are too large"},

    {G::NumberTooLong, "number %lld is longer than %zu characters"},
    // "a whole number in the range of" or "a number of", and the type.
    {G::NotANumberOfType, "number %lld (\"%s\") is not %s %s"},
    // What the count is for: "dimensions 642 x 3", "a 4 x 4 matrix".
    {G::NumberCountMismatch, "%lld numbers for %s"},
    {G::NoMemoryForData, "no memory for the data"},

    {G::NotBase64, "a character that is not Base64 (code %d) in the data"},
    {G::Base64AfterEnd, "Base64 data go on after their closing \"=\""},
    {G::MisplacedPadding, "a misplaced \"=\" in the Base64 data"},
    {G::Base64CutShort, "Base64 data cut short inside a group of four"},
    {G::Base64SizeMismatch, "Base64 data of %lld bytes for %s, which take %lld"},

    {G::NoMemoryToInflate, "no memory to inflate the compressed data"},
    {G::DataAfterStream, "data after the end of the compressed stream"},
    {G::CompressedTooLarge, "compressed data of more than %lld bytes for %s"},
    // zlib's own words.
    {G::CompressedDamaged, "compressed data damaged (%s)"},
    {G::CompressedCutShort, "compressed data cut short after %lld bytes"},
    {G::CompressedSizeMismatch, "compressed data of %lld bytes for %s, which take %lld"},

    {G::ExternalNameOutside,
     "external data file name \"%s\" leads out of the folder of the GIFTI file; put the data "
     "file beside the .gii file and give its name relative to it"},
    {G::ExternalMissing, "external data file %s is missing"},
    {G::ExternalNotRegular, "external data file %s is not a regular file"},
    {G::ExternalCannotBeRead, "external data file %s cannot be read"},
    {G::ExternalChanged, "external data file %s changed while it was opened"},
    {G::ExternalLinkOutside,
     "external data file %s leads through a link to %s, outside the folder of the GIFTI file and "
     "the git-annex objects of its work tree; it is not read"},
    {G::ExternalTooShort,
     "external data file %s holds %llu bytes, too few for %lld from offset %lld"},

    // " whole 32-bit" for a key, nothing for a colour channel.
    {G::LabelValueNotNumber, "Label %d: %s \"%s\" is not a%s number"},
    {G::LabelWithoutKey, "Label %d has no Key"},
};

// Compares each row's refusal with the row's position and stops at the first that differs. Were
// the first two rows swapped, row 0 would hold InArray, whose value is 1, and the result would be
// false.
constexpr bool inRefusalOrder() {
  for (size_t i = 0; i < std::size(kRefusals); ++i) {
    if (static_cast<size_t>(kRefusals[i].refusal) != i) return false;
  }
  // The loop alone would accept a table that lacks its last rows, since those present still match
  // their positions. Count follows the last text and so equals the number of texts: without the
  // LabelWithoutKey row the table would be one shorter than Count and fail here.
  return static_cast<size_t>(GiftiRefusal::Count) == std::size(kRefusals);
}
// A new refusal needs its enumerator and its row at the same place in the same change, or the
// build stops. Only order and number are checked, not the wording or the conversions.
static_assert(inRefusalOrder(), "one row per GiftiRefusal, in its order");

}  // namespace

// The refusal must be one of the texts: Count equals the table's size, so it would index one past
// the last row. The returned reference is to static storage and stays valid for the whole run, as
// does the format pointer that refusalFormat takes from it.
const GiftiRefusalText& giftiRefusalText(GiftiRefusal refusal) {
  return kRefusals[static_cast<size_t>(refusal)];
}

}  // namespace varnel

// The web page's small Unicode data (web/unicode) against utf8proc, for every
// code point: what the text preparation asks of either must be the same, so that
// the page converts exactly as quillet make does.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "unicode_subset.h"

namespace {

constexpr int32_t LastCodePoint = 0x10FFFF;

// Surrogates are no characters in themselves and have no valid UTF-8 form, so the category and
// composition loops pass over them.
bool IsSurrogate(int32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Both normalisers get their input from this one encoder, so a difference between them cannot come
// from the input. U+0041 with U+0301 gives the bytes 41 CC 81.
std::string Utf8(const std::vector<int32_t>& characters) {
  std::string text;
  for (int32_t c : characters) {
    uint8_t bytes[4];
    text.append(reinterpret_cast<const char*>(bytes), utf8proc_encode_char(c, bytes));
  }
  return text;
}

// The length is passed explicitly, so U+0000 is carried through as text instead of ending it. A
// failure becomes the word "error", which no input here normalises to.
std::string NativeNfc(const std::string& text) {
  utf8proc_uint8_t* result = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), text.size(), &result,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  std::string normalised =
      length < 0 ? "error" : std::string(reinterpret_cast<char*>(result), length);
  // The library allocated the buffer and the caller frees it, only after the string has copied its
  // bytes.
  std::free(result);
  return normalised;
}

// Uses the same word for failure as NativeNfc, so failing on both sides counts as agreement and
// failing on one side as a difference.
std::string SubsetNfc(const std::string& text) {
  uint8_t* result = nullptr;
  const ssize_t length =
      quillet_unicode_nfc(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &result);
  std::string normalised =
      length < 0 ? "error" : std::string(reinterpret_cast<char*>(result), length);
  std::free(result);
  return normalised;
}

// Failure gives a lone -1, which is no code point and so cannot pass for a decomposition. The 64
// places are ample: the longest, U+FDFA's compatibility decomposition, takes 18.
std::vector<int32_t> NativeDecomposition(int32_t c, int options) {
  int32_t parts[64];
  const utf8proc_ssize_t count =
      utf8proc_decompose_char(c, parts, 64, static_cast<utf8proc_option_t>(options), nullptr);
  return count < 0 ? std::vector<int32_t>{-1} : std::vector<int32_t>(parts, parts + count);
}

std::vector<int32_t> SubsetDecomposition(int32_t c, bool compatibility) {
  int32_t parts[64];
  const ssize_t count = quillet_unicode_decompose(c, parts, 64, compatibility ? 1 : 0);
  return count < 0 ? std::vector<int32_t>{-1} : std::vector<int32_t>(parts, parts + count);
}

TEST(UnicodeSubset, CategoriesAndDecompositionsOfEveryCodePoint) {
  int differing = 0;
  for (int32_t c = 0; c <= LastCodePoint && differing < 10; ++c) {
    if (IsSurrogate(c)) continue;
    // Compatibility is asked for separately because it goes further: U+FB01 stays whole
    // canonically but becomes "f" and "i" with it. A failure names the code point, not which of
    // the three comparisons differed.
    const bool same = quillet_unicode_category(c) == utf8proc_category(c) &&
                      SubsetDecomposition(c, false) == NativeDecomposition(c, UTF8PROC_DECOMPOSE) &&
                      SubsetDecomposition(c, true) ==
                          NativeDecomposition(c, UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);
    if (!same) ADD_FAILURE() << "U+" << std::hex << c;
    differing += !same;
  }
}

// Each code point alone and with combining marks after it, in and out of their
// canonical order, to compose, reorder and block as utf8proc does.
TEST(UnicodeSubset, CanonicalCompositionOfEveryCodePointWithMarks) {
  // U+0323 sorts before U+0302, so either order after "a" must give U+1EAD. U+0308 and U+0301
  // share a class and keep their order. The last tail is a Hangul vowel and final consonant, which
  // after U+1100 compose to U+AC01.
  const std::vector<std::vector<int32_t>> tails = {{},
                                                   {0x0301},
                                                   {0x0323, 0x0302},
                                                   {0x0302, 0x0323},
                                                   {0x0308, 0x0301},
                                                   {0x0327, 0x0301},
                                                   {0x1161, 0x11A8}};
  int differing = 0;
  // The limit is checked once a code point, so one that fails with all seven tails can take the
  // count past 10.
  for (int32_t c = 0; c <= LastCodePoint && differing < 10; ++c) {
    if (IsSurrogate(c)) continue;
    for (const std::vector<int32_t>& tail : tails) {
      std::vector<int32_t> characters{c};
      characters.insert(characters.end(), tail.begin(), tail.end());
      const std::string text = Utf8(characters);
      if (SubsetNfc(text) != NativeNfc(text)) {
        ADD_FAILURE() << "U+" << std::hex << c << " with " << tail.size() << " marks";
        ++differing;
      }
    }
  }
}

TEST(UnicodeSubset, Utf8AsUtf8procReadsAndWritesIt) {
  // Every code point up to U+FFFF, surrogates included, then each 97th from U+10000. As 97 is odd,
  // the steps still run through all values of the last six bits.
  for (int32_t c = 0; c <= LastCodePoint; c += (c < 0x10000 ? 1 : 97)) {
    uint8_t mine[4] = {}, theirs[4] = {};
    ASSERT_EQ(quillet_unicode_encode(c, mine), utf8proc_encode_char(c, theirs)) << c;
  }
  // Every two-byte string and every string of a lead byte and three others from a set.
  const std::vector<uint8_t> bytes = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                      0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  // The set holds the edges of what may follow a lead byte: F4 8F BF BF is U+10FFFF, the last code
  // point, while F4 90 80 80 lies beyond it.
  for (uint8_t a : bytes)
    for (uint8_t b : bytes)
      for (uint8_t c : bytes)
        for (uint8_t d : bytes) {
          const uint8_t text[4] = {a, b, c, d};
          // The shorter lengths cut sequences off, so E0 A0 80 is also read with its last byte
          // missing.
          for (ssize_t length = 1; length <= 4; ++length) {
            int32_t mine = 0, theirs = 0;
            ASSERT_EQ(quillet_unicode_iterate(text, length, &mine),
                      utf8proc_iterate(text, length, &theirs));
            // Compared after failures too: utf8proc stores -1 for malformed bytes, and the subset
            // must leave the same value.
            ASSERT_EQ(mine, theirs);
          }
        }
}

}  // namespace

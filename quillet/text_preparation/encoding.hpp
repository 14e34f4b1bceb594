// Reading a text's bytes as characters: UTF-8, or one of the single-byte code
// pages DOS and Windows texts come in.
#pragma once
#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillet::text_preparation {

enum class Encoding { Detect, Utf8, Cp437, Latin1, Cp1252 };

// "detect", "utf-8", "cp437", "latin1", "cp1252", any case, and a few common
// spellings ("utf8", "iso-8859-1", "windows-1252", "437").
std::optional<Encoding> ParseEncoding(std::string_view name);

// Where a character stands in the source: line and column from 1, the column
// counted in characters.
struct SourcePosition {
  uint32_t line = 1;
  uint32_t column = 1;
};

// Code points that stand for a byte which is not UTF-8 in a text read as UTF-8
// all the same: NotUtf8Base plus the byte, above every Unicode code point.
inline constexpr char32_t NotUtf8Base = 0x110000;

// True for a character that is its own NFC in every string, so that a run of
// them needs no normalisation: a starter that NFC keeps and that composes with
// nothing before it (in Unicode's terms: NFC_Quick_Check Yes and combining
// class 0).  False for some such characters too, outside the blocks texts are
// mostly written in.
bool IsOwnNfc(char32_t character);

// How a text's bytes are read, decided from all of them before any is decoded.
struct TextReading {
  std::string_view bytes;              // without a byte-order mark and the final Ctrl-Z bytes
  Encoding encoding = Encoding::Utf8;  // the one used, never Detect
  bool byteOrderMarkDropped = false;
  // With Detect, a text that is not valid UTF-8 is read in the single-byte code
  // page its bytes suggest (single_byte_detection.hpp): where its first byte
  // that is not UTF-8 stands, why that code page, and whether that is a guess.
  std::optional<SourcePosition> firstNotUtf8;
  std::string detectionReason;
  bool detectionUncertain = false;
};

// Detect reads valid UTF-8 as UTF-8 and anything else as code page 437, Latin-1
// or Windows-1252, as GuessSingleByteEncoding tells.  A byte-order mark at the
// start of UTF-8 is dropped, and Ctrl-Z bytes at the end of the text, the old
// end-of-file mark, are dropped in every encoding.
TextReading ChooseReading(std::string_view bytes, Encoding encoding);

// The characters of the text, line ends still in them, handed to take in pieces
// in their order, so that a large text is never held as characters (four bytes
// each) all at once.  A piece is at most some thousands of characters and may
// end anywhere, inside a line or between a CR and its LF.  UTF-8 is in NFC, so
// that a letter and its combining accents become the one character a code page
// may have; bytes that are not UTF-8 become NotUtf8Base plus the byte.  Code page
// 437 bytes become the glyphs the screen shows for them, but tab, LF, FF and CR
// stay the control characters they are in a text file.
using TakeCharacters = std::function<void(std::u32string_view piece)>;
void DecodeInPieces(const TextReading& reading, const TakeCharacters& take);

}  // namespace quillet::text_preparation

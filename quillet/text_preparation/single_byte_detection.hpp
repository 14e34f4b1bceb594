// Which single-byte code page a text that is not UTF-8 was written in: code page
// 437 (DOS), Latin-1 (ISO 8859-1) or Windows-1252.  No library in Debian tells
// these three apart (they share ASCII and differ only in what bytes 80h to FFh
// stand for), so the rule is one of which bytes occur where:
//
// - A byte from 80h stands next to a letter or another such byte, as a letter
//   stands inside a word.  Each such byte counts for every code page in which it
//   is a letter: E9h is é in Latin-1 and Windows-1252; 82h is é in code page 437
//   (whose letters are 80h to A7h: its Greek from E0h is mathematics in DOS
//   texts) and a control character in Latin-1.
// - Windows-1252's curly quotes (91h to 94h) at the edge of a word and its
//   dashes (96h, 97h) between blanks count for Latin-1 and Windows-1252.
// - A run of two or more of B0h to DFh, or one of them at the start or end of a
//   line, is code page 437's box drawing (═══, ║) and counts for code page 437.
// - Code page 437 wins when it has more such bytes than Latin-1; otherwise the
//   text is Windows-1252 when it holds any of 80h to 9Fh that Windows-1252 gives
//   a character (its curly quotes and dashes), else Latin-1.
// - The guess is uncertain when neither side has more than twice the other's
//   bytes, or neither has any.
#pragma once
#include <stdint.h>

#include <string>
#include <string_view>

#include "quillet/text_preparation/encoding.hpp"

namespace quillet::text_preparation {

struct SingleByteGuess {
  Encoding encoding = Encoding::Cp437;
  bool uncertain = false;
  uint32_t cp437Bytes = 0;    // bytes that count for code page 437
  uint32_t westernBytes = 0;  // bytes that count for Latin-1 and Windows-1252
  // Why, for the report: "9 bytes read as its letters or box drawing and 0 as
  // letters of Latin-1".
  std::string reason;
};

SingleByteGuess GuessSingleByteEncoding(std::string_view bytes);

}  // namespace quillet::text_preparation

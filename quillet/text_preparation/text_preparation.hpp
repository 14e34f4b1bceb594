// Today's text files as DOS texts: the characters in a DOS code page, CR LF line
// ends, no tabs, and every line within the screen's width, with every change
// that loses something recorded where it was made.  No I/O: bytes in, lines out.
#pragma once
#include <stdint.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/text_preparation/code_page_choice.hpp"
#include "quillet/text_preparation/encoding.hpp"

namespace quillet::text_preparation {

inline constexpr uint32_t ScreenWidth = 80;

enum class LongLines { Wrap, Cut };

struct PreparationSettings {
  Encoding encoding = Encoding::Detect;
  LongLines longLines = LongLines::Wrap;
  uint32_t width = ScreenWidth;      // 1 to ScreenWidth
  std::optional<uint16_t> codePage;  // a member of the family; empty: chosen from the text
  // The lossy changes kept with their place and message; the rest are counted
  // only (PreparedText::changeCount), so that a text of many changes takes no
  // more memory than one of few.
  size_t changesKept = SIZE_MAX;
};

// A width as people give it, to quillet make's --width or the web page: decimal
// digits for 1 to ScreenWidth, nothing else ("12.5", " 12" and "0x10" are no
// widths).  error is "" when it is one.
struct WidthParse {
  uint32_t width = ScreenWidth;
  std::string error;  // "'12.5' is not a whole number from 1 to 80"
};
WidthParse ParseWidth(std::string_view text);

// A change that loses something of the text: a character replaced by others, or
// characters cut off the end of a line.
struct LossyChange {
  SourcePosition position;
  std::string message;  // "U+0151 "ő" became "o""
};

// What the prepared lines' page breaks, wrapping and replacements came to.
struct PreparationCounts {
  uint32_t linesWrapped = 0;        // source lines that became more than one line
  uint32_t wordsBroken = 0;         // words longer than a line, broken
  uint32_t charactersReplaced = 0;  // characters not in the code page as they are
  uint32_t linesCut = 0;            // with LongLines::Cut
  uint32_t charactersCut = 0;
  uint32_t trailingBlanksDropped = 0;  // lines whose blanks at the end were dropped
  uint32_t formFeedPages = 0;          // pages started by a form feed
};

struct PreparedText {
  std::vector<std::string> lines;  // in the code page, no line ends, at most width each;
                                   // empty when each line was given to a TakeLine instead
  CodePageChoice codePage;
  Encoding encoding = Encoding::Utf8;  // the one the bytes were read in
  bool byteOrderMarkDropped = false;
  std::optional<SourcePosition> firstNotUtf8;
  std::string detectionReason;      // why that encoding, for a text that is not UTF-8
  bool detectionUncertain = false;  // a guess the bytes do not settle
  PreparationCounts counts;
  std::vector<LossyChange> changes;  // in the order of the text, at most changesKept
  size_t changeCount = 0;            // all of them, also those not kept
};

// Line ends: CR LF, LF and a lone CR each end a line.  A form feed ends the line
// in front of it and puts what follows at the top of a page: empty lines are
// added up to the next multiple of PageHeight lines.  Blanks at the ends of lines
// are dropped.
PreparedText PrepareText(std::string_view bytes, const PreparationSettings& settings);

// The same, but each line is given to take as soon as it is made and the
// PreparedText's lines stay empty, so that a large text's lines can be kept
// packed (LineStore) or used and dropped.  The text is read twice, first for
// the letters that choose the code page, and is never held as characters.
using TakeLine = std::function<void(std::string&& line)>;
PreparedText PrepareText(std::string_view bytes, const PreparationSettings& settings,
                         const TakeLine& take);

// For a text that was not UTF-8, what it was read as and why, as the report
// gives it after the text's name and place: "note: not UTF-8 from here on, so
// the text was read as Latin-1, since ... (--encoding chooses another)"; a
// "warning:" for a guess the bytes do not settle.  "" for UTF-8.
std::string DescribeEncodingChoice(const PreparedText& text);

// The lines as a DOS text: each ended by CR LF.
std::string DosText(std::span<const std::string> lines);

}  // namespace quillet::text_preparation

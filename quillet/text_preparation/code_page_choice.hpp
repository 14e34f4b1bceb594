// Which DOS code page a text is written in: the one asked for, or the one that
// holds its letters.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::text_preparation {

// The share of a text's letters that code page 437 must hold for the automatic
// choice to keep it: 99 of every 100.
inline constexpr uint32_t KeepCp437Percent = 99;

struct CodePageChoice {
  uint16_t number = 437;
  bool automatic = true;  // chosen from the text, not asked for
  // The letters are counted for a choice from the text only: as asked, the
  // text's preparation leaves these 0.
  uint32_t letters = 0;      // the text's letters, ASCII's included
  uint32_t lettersHeld = 0;  // of those, the ones the code page has as they are
  uint32_t heldBy437 = 0;    // the ones code page 437 has
};

// The code page for the text's characters: `asked` when given (a member of the
// family), else 437 while it holds at least KeepCp437Percent of the letters,
// else the code page that holds the most, a tie going to the more common one.
CodePageChoice ChooseCodePage(std::u32string_view characters, std::optional<uint16_t> asked);

// The same choice made from a text that comes in pieces: the letters of each
// piece added up, and the choice made once all are in.
class LetterCount {
 public:
  LetterCount();
  void add(std::u32string_view characters);
  CodePageChoice choose(std::optional<uint16_t> asked) const;

 private:
  std::vector<uint32_t> held_;  // for each code page of the family, in its order
  uint32_t letters_ = 0;
  uint32_t asciiLetters_ = 0;  // held by every code page, so added to each at the end
};

// What "auto" stands for: the choice made from the text.
inline constexpr uint16_t AutomaticCodePage = 0;

// "auto" gives AutomaticCodePage; a number of the family, also written "cp850" or
// "ibm850", gives the number; anything else nothing.
std::optional<uint16_t> ParseCodePageSetting(std::string_view text);

// Why the code page was taken, for the summary line: "code page 866, which holds
// 100% of the letters (437: 3%)" or "code page 852, as asked".
std::string DescribeChoice(const CodePageChoice& choice);

// The same for the summary line, after "; ", unless the choice is 437 kept by
// auto, which goes without saying: then nothing.
std::string CodePageNote(const CodePageChoice& choice);

}  // namespace quillet::text_preparation

/*
 * Chooses a DOS code page by counting how many of a text's letters each page can hold, and reads
 * and words such choices. LetterCount gathers the counts in add(), and choose() decides from them
 * without changing them; ChooseCodePage does both for a text in one piece. held_ runs parallel to
 * code_pages::All(), so an index must mean the same page in both.
 */
#include "quillet/text_preparation/code_page_choice.hpp"

#include <utf8proc.h>

#include <vector>

#include "common/code_pages/code_pages.hpp"

namespace quillet::text_preparation {
namespace {

// Digits, signs, box drawing and combining marks are outside these categories and have no say in
// the choice.
bool IsLetter(char32_t character) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(character))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

// Whole percent, rounded down, so that 98.9% never passes for 99%.
uint32_t Percent(uint32_t part, uint32_t whole) {
  // The product is taken in 64 bits because a part above 42,949,672 would overflow 32 once
  // multiplied by 100.
  return whole == 0 ? 100 : static_cast<uint32_t>(uint64_t{part} * 100 / whole);
}

}  // namespace

CodePageChoice ChooseCodePage(std::u32string_view characters, std::optional<uint16_t> asked) {
  LetterCount count;
  count.add(characters);
  return count.choose(asked);
}

LetterCount::LetterCount() : held_(code_pages::All().size(), 0) {}

void LetterCount::add(std::u32string_view characters) {
  const auto pages = code_pages::All();
  for (char32_t character : characters) {
    if (character < 0x80) {
      // ASCII's letters are A to Z and a to z, in every code page.
      const char32_t upper = character & ~char32_t{0x20};
      // With bit 5 cleared, a (61h) becomes A (41h), so one range covers both cases; { (7Bh)
      // becomes [ (5Bh) and stays out.
      if (upper >= U'A' && upper <= U'Z') ++asciiLetters_;
      continue;
    }
    if (!IsLetter(character)) continue;
    // Counted before any page is tried, so a letter that no page has still lowers every share.
    ++letters_;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (code_pages::FromCodePoint(pages[i], character)) ++held_[i];
    }
  }
}

CodePageChoice LetterCount::choose(std::optional<uint16_t> asked) const {
  const auto pages = code_pages::All();
  const uint32_t letters = letters_ + asciiLetters_;
  // Adds the ASCII letters that add() kept apart; a number outside the family gives 0.
  auto heldBy = [&](uint16_t number) {
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i].number == number) return held_[i] + asciiLetters_;
    return uint32_t{0};
  };

  CodePageChoice choice;
  choice.letters = letters;
  choice.heldBy437 = heldBy(code_pages::DefaultCodePage);
  if (asked) {
    choice.number = *asked;
    choice.automatic = false;
  } else if (uint64_t{choice.heldBy437} * 100 >= uint64_t{letters} * KeepCp437Percent) {
    // The products are compared exactly, with no rounding: of 200 letters, 198 held keep 437 and
    // 197 do not. A text without letters keeps it too, as 0 >= 0.
    choice.number = code_pages::DefaultCodePage;
  } else {
    // The list is in order of how common the code pages are: the first of the
    // most held wins a tie.
    size_t best = 0;
    // The ASCII letters would add the same to each page, so held_ is compared alone.
    for (size_t i = 1; i < pages.size(); ++i)
      if (held_[i] > held_[best]) best = i;
    choice.number = pages[best].number;
  }
  choice.lettersHeld = heldBy(choice.number);
  return choice;
}

std::optional<uint16_t> ParseCodePageSetting(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  if (lower == "auto") return AutomaticCodePage;
  std::string_view digits = lower;
  for (std::string_view prefix : {"cp", "ibm"}) {
    if (digits.substr(0, prefix.size()) == prefix) digits.remove_prefix(prefix.size());
  }
  // Five digits reach 99,999 at most, so the number below cannot overflow before its range is
  // tested.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  // The range test must come before the cast, which would turn 65973 into 437.
  if (number > 0xFFFF || !code_pages::Find(static_cast<uint16_t>(number))) return std::nullopt;
  return static_cast<uint16_t>(number);
}

std::string CodePageNote(const CodePageChoice& choice) {
  if (choice.number == code_pages::DefaultCodePage && choice.automatic) return "";
  return "; " + DescribeChoice(choice);
}

std::string DescribeChoice(const CodePageChoice& choice) {
  std::string text = "code page " + std::to_string(choice.number);
  if (!choice.automatic) return text + ", as asked";
  // Answered before the percentages, since Percent would claim 100% of no letters.
  if (choice.letters == 0) return text + ", the text having no letters";
  text += ", which holds " + std::to_string(Percent(choice.lettersHeld, choice.letters)) +
          "% of the letters";
  // The share of 437 shows why it was passed over: 1 letter of 30 reads as 3%.
  if (choice.number != code_pages::DefaultCodePage) {
    text += " (437: " + std::to_string(Percent(choice.heldBy437, choice.letters)) + "%)";
  }
  return text;
}

}  // namespace quillet::text_preparation

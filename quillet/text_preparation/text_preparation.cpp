#include "quillet/text_preparation/text_preparation.hpp"

#include "common/file_layout.hpp"
#include "quillet/text_preparation/line_layout.hpp"
#include "quillet/text_preparation/transliteration.hpp"

namespace quillet::text_preparation {
namespace {

constexpr char32_t FormFeed = U'\f';

std::string Quoted(const std::string& codes) {
  if (codes.empty()) return "nothing";
  // The replacements are ASCII; one that is a double quote goes in single ones.
  const char quote = codes.find('"') == std::string::npos ? '"' : '\'';
  return quote + codes + quote;
}

class Preparer {
 public:
  Preparer(const PreparationSettings& settings, const code_pages::CodePage& page,
           PreparedText& text)
      : settings_(settings), page_(page), text_(text) {}

  // One source line, without its line end.
  void addSourceLine(std::u32string_view characters, uint32_t lineNumber) {
    LayoutLine line;
    bool pageBreakSeen = false;
    for (size_t i = 0; i < characters.size(); ++i) {
      const auto column = static_cast<uint32_t>(i + 1);
      if (characters[i] == FormFeed) {
        if (!line.codes.empty()) addLine(std::move(line), lineNumber);
        line = LayoutLine();
        startPage();
        ++text_.counts.formFeedPages;
        pageBreakSeen = true;
        continue;
      }
      if (characters[i] == U'\t') {
        line.append('\t', column);
        continue;
      }
      const Transliteration result = ToCodePage(page_, characters[i]);
      for (char code : result.codes) line.append(code, column);
      if (!result.exact) {
        ++text_.counts.charactersReplaced;
        if (keepChange()) {
          text_.changes.push_back(
              {{lineNumber, column},
               DescribeCharacter(characters[i]) + " became " + Quoted(result.codes)});
        }
      }
    }
    // A form feed followed by the line end is the whole of the page break.
    if (!pageBreakSeen || !line.codes.empty()) addLine(std::move(line), lineNumber);
  }

 private:
  // Counts a change; true when it is to be kept with its place and message.
  bool keepChange() {
    ++text_.changeCount;
    return text_.changes.size() < settings_.changesKept;
  }

  void startPage() {
    while (text_.lines.size() % layout::PageHeight != 0) text_.lines.emplace_back();
  }

  void addLine(LayoutLine line, uint32_t lineNumber) {
    ExpandTabs(line);
    const size_t before = line.codes.size();
    TrimTrailingBlanks(line);
    if (line.codes.size() != before) ++text_.counts.trailingBlanksDropped;
    if (line.codes.size() <= settings_.width) {
      line.codes.shrink_to_fit();  // grown a character at a time: room to spare
      text_.lines.push_back(std::move(line.codes));
      return;
    }
    if (settings_.longLines == LongLines::Cut) {
      const size_t lost = line.codes.size() - settings_.width;
      ++text_.counts.linesCut;
      text_.counts.charactersCut += lost;
      if (keepChange())
        text_.changes.push_back({{lineNumber, line.sourceColumns[settings_.width]},
                                 "line cut at " + std::to_string(settings_.width) + " columns, " +
                                     std::to_string(lost) +
                                     (lost == 1 ? " character" : " characters") + " lost"});
      line.codes.resize(settings_.width);
      text_.lines.push_back(std::move(line.codes));
      return;
    }
    WrappedLine wrapped = WrapLine(line, settings_.width);
    ++text_.counts.linesWrapped;
    for (uint32_t column : wrapped.brokenAt) {
      if (keepChange()) {
        text_.changes.push_back({{lineNumber, column},
                                 "word broken at " + std::to_string(settings_.width) +
                                     " columns, the line being full"});
      }
    }
    text_.counts.wordsBroken += wrapped.wordsBroken;
    for (LayoutLine& row : wrapped.lines) {
      row.codes.shrink_to_fit();
      text_.lines.push_back(std::move(row.codes));
    }
  }

  const PreparationSettings& settings_;
  const code_pages::CodePage& page_;
  PreparedText& text_;
};

}  // namespace

WidthParse ParseWidth(std::string_view text) {
  WidthParse parse;
  uint32_t width = 0;
  bool digits = !text.empty() && text.size() <= 3;
  for (char c : text) {
    if (c < '0' || c > '9') digits = false;
    if (digits) width = width * 10 + static_cast<uint32_t>(c - '0');
  }
  if (!digits || width < 1 || width > ScreenWidth) {
    parse.error = "'" + std::string(text) + "' is not a whole number from 1 to " +
                  std::to_string(ScreenWidth);
    return parse;
  }
  parse.width = width;
  return parse;
}

PreparedText PrepareText(std::string_view bytes, const PreparationSettings& settings) {
  DecodedText decoded = DecodeText(bytes, settings.encoding);
  PreparedText text;
  text.encoding = decoded.encoding;
  text.byteOrderMarkDropped = decoded.byteOrderMarkDropped;
  text.firstNotUtf8 = decoded.firstNotUtf8;
  text.detectionReason = decoded.detectionReason;
  text.detectionUncertain = decoded.detectionUncertain;

  const std::u32string& characters = decoded.characters;
  text.codePage = ChooseCodePage(characters, settings.codePage);
  Preparer preparer(settings, *code_pages::Find(text.codePage.number), text);
  uint32_t lineNumber = 1;
  size_t start = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] != U'\r' && characters[i] != U'\n') continue;
    preparer.addSourceLine(std::u32string_view(characters).substr(start, i - start), lineNumber);
    ++lineNumber;
    if (characters[i] == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') ++i;
    start = i + 1;
  }
  // A last line without a line end is a line all the same.
  if (start < characters.size()) {
    preparer.addSourceLine(std::u32string_view(characters).substr(start), lineNumber);
  }
  return text;
}

std::string DescribeEncodingChoice(const PreparedText& text) {
  if (!text.firstNotUtf8) return "";
  const char* name = text.encoding == Encoding::Cp437    ? "code page 437"
                     : text.encoding == Encoding::Latin1 ? "Latin-1"
                                                         : "Windows-1252";
  return std::string(text.detectionUncertain ? "warning" : "note") +
         ": not UTF-8 from here on, so the text was read as " + name +
         (text.detectionUncertain ? ", a guess: " : ", since ") + text.detectionReason +
         " (--encoding chooses another)";
}

std::string DosText(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace quillet::text_preparation

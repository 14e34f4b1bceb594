#include "quillet/text_preparation/text_preparation.hpp"

#include "common/file_layout.hpp"
#include "quillet/text_preparation/line_layout.hpp"
#include "quillet/text_preparation/transliteration.hpp"

namespace quillet::text_preparation {
namespace {

constexpr char32_t FormFeed = U'\f';

class Preparer {
 public:
  Preparer(const PreparationSettings& settings, const code_pages::CodePage& page,
           PreparedText& text, const TakeLine& take)
      : settings_(settings),
        page_(page),
        text_(text),
        take_(take),
        wrapper_(settings.width, emitRow_) {}

  // The next piece of the text's characters, line ends and all: a line's
  // characters are laid out as they come, so that a line may run on from one
  // piece into the next without being held as characters.
  void addCharacters(std::u32string_view characters) {
    for (char32_t character : characters) {
      // The LF of a CR LF, also when the CR ended the piece before.
      if (afterCr_) {
        afterCr_ = false;
        if (character == U'\n') continue;
      }
      if (character == U'\r' || character == U'\n') {
        endSourceLine();
        afterCr_ = character == U'\r';
        continue;
      }
      addCharacter(character);
    }
  }

  // The end of the text: a last line without a line end is a line all the same.
  void finish() {
    if (column_ > 0) endSourceLine();
  }

 private:
  // The next character of the source line, not a line end.
  void addCharacter(char32_t character) {
    // A long line gives the rows it has settled, so that it is never held whole.
    if (settings_.longLines == LongLines::Wrap) wrapper_.grow(line_);
    const uint32_t column = ++column_;
    if (character == FormFeed) {
      if (!line_.codes.empty()) addLine(std::move(line_), lineNumber_);
      line_ = LayoutLine();
      startPage();
      ++text_.counts.formFeedPages;
      pageBreakSeen_ = true;
      return;
    }
    if (character == U'\t') {
      // The blanks up to the next tab stop, as the line stands so far (also
      // the part of it already given as rows).
      do {
        line_.append(' ', column);
      } while ((line_.codesBefore() + line_.codes.size()) % TabWidth != 0);
      return;
    }
    // Printable ASCII is itself in every code page (a test holds it to
    // ToCodePage), and is most of most texts.
    if (character >= U' ' && character < 0x7F) {
      line_.append(static_cast<char>(character), column);
      return;
    }
    const Transliteration result = ToCodePage(page_, character);
    for (char code : result.codes) line_.append(code, column);
    if (!result.exact) {
      ++text_.counts.charactersReplaced;
      if (keepChange()) {
        text_.changes.push_back(
            {{lineNumber_, column},
             DescribeCharacter(character) + " became " + DescribeReplacement(page_, result.codes)});
      }
    }
  }

  void endSourceLine() {
    // A form feed followed by the line end is the whole of the page break.
    if (!pageBreakSeen_ || !line_.codes.empty()) addLine(std::move(line_), lineNumber_);
    line_ = LayoutLine();
    pageBreakSeen_ = false;
    column_ = 0;
    ++lineNumber_;
  }

  // Counts a change; true when it is to be kept with its place and message.
  bool keepChange() {
    ++text_.changeCount;
    return text_.changes.size() < settings_.changesKept;
  }

  void startPage() {
    while (lineCount_ % layout::PageHeight != 0) emit(std::string());
  }

  void emit(std::string&& codes) {
    ++lineCount_;
    take_(std::move(codes));
  }

  void addLine(LayoutLine line, uint32_t lineNumber) {
    const size_t before = line.codes.size();
    TrimTrailingBlanks(line);
    if (line.codes.size() != before) ++text_.counts.trailingBlanksDropped;
    if (!wrapper_.started() && line.codes.size() <= settings_.width) {
      wrapper_.reset();
      emit(std::move(line.codes));
      return;
    }
    if (settings_.longLines == LongLines::Cut) {
      const size_t lost = line.codes.size() - settings_.width;
      ++text_.counts.linesCut;
      text_.counts.charactersCut += lost;
      if (keepChange())
        text_.changes.push_back({{lineNumber, line.sourceColumn(settings_.width)},
                                 "line cut at " + std::to_string(settings_.width) + " columns, " +
                                     std::to_string(lost) +
                                     (lost == 1 ? " character" : " characters") + " lost"});
      line.codes.resize(settings_.width);
      emit(std::move(line.codes));
      return;
    }
    // The rows go on as they are made, the words they break are counted after
    // the line's other changes.
    const WrappedLine wrapped = wrapper_.finish(line);
    ++text_.counts.linesWrapped;
    for (uint32_t column : wrapped.brokenAt) {
      if (keepChange()) {
        text_.changes.push_back({{lineNumber, column},
                                 "word broken at " + std::to_string(settings_.width) +
                                     " columns, the line being full"});
      }
    }
    text_.counts.wordsBroken += wrapped.wordsBroken;
  }

  const PreparationSettings& settings_;
  const code_pages::CodePage& page_;
  PreparedText& text_;
  const TakeLine& take_;
  size_t lineCount_ = 0;
  uint32_t lineNumber_ = 1;
  LayoutLine line_;             // the source line so far
  uint32_t column_ = 0;         // its characters so far
  bool pageBreakSeen_ = false;  // a form feed in it
  bool afterCr_ = false;        // the last character was a CR
  const TakeRow emitRow_ = [this](std::string&& row) { emit(std::move(row)); };
  LineWrapper wrapper_;  // of line_, as it grows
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

PreparedText PrepareText(std::string_view bytes, const PreparationSettings& settings,
                         const TakeLine& take) {
  const TextReading reading = ChooseReading(bytes, settings.encoding);
  PreparedText text;
  text.encoding = reading.encoding;
  text.byteOrderMarkDropped = reading.byteOrderMarkDropped;
  text.firstNotUtf8 = reading.firstNotUtf8;
  text.detectionReason = reading.detectionReason;
  text.detectionUncertain = reading.detectionUncertain;

  // The code page is chosen from the whole text's letters before any line is
  // made, so such a text is decoded twice: once to count, once to prepare.
  LetterCount letters;
  if (!settings.codePage) {
    DecodeInPieces(reading, [&letters](std::u32string_view piece) { letters.add(piece); });
  }
  text.codePage = letters.choose(settings.codePage);
  Preparer preparer(settings, *code_pages::Find(text.codePage.number), text, take);
  DecodeInPieces(reading,
                 [&preparer](std::u32string_view piece) { preparer.addCharacters(piece); });
  preparer.finish();
  return text;
}

PreparedText PrepareText(std::string_view bytes, const PreparationSettings& settings) {
  std::vector<std::string> lines;
  PreparedText text = PrepareText(bytes, settings, [&lines](std::string&& line) {
    line.shrink_to_fit();  // grown a character at a time: room to spare
    lines.push_back(std::move(line));
  });
  text.lines = std::move(lines);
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

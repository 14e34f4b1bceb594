#include "quillet/text_preparation/encoding.hpp"

#include <utf8proc.h>

#include <array>
#include <cstdlib>

#include "common/cp437/cp437.hpp"
#include "quillet/text_preparation/single_byte_detection.hpp"

namespace quillet::text_preparation {
namespace {

constexpr uint8_t CtrlZ = 0x1A;
// The least bytes of whole lines normalised at once.
constexpr size_t NormalisedPiece = 1 << 16;
// The characters handed on at once.
constexpr size_t PieceSize = 1 << 14;

// Windows-1252 at 80h-9Fh, where it departs from Latin-1; 0 where it has no
// character, which leaves the C1 control character of Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
    0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ',
};

char32_t FromCp437(uint8_t byte) {
  // The bytes that shape a text file keep their meaning there.
  if (byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') return byte;
  return cp437::CodePoint(byte);
}

char32_t FromCp1252(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0 && Cp1252High[byte - 0x80] != 0) {
    return Cp1252High[byte - 0x80];
  }
  return byte;
}

// The position of the first byte that is not UTF-8, if any.
std::optional<SourcePosition> FindNotUtf8(std::string_view bytes) {
  SourcePosition position;
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  size_t i = 0;
  while (i < bytes.size()) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(data + i, bytes.size() - i, &c);
    if (length <= 0) return position;
    i += length;
    if (c == '\n' || (c == '\r' && (i >= bytes.size() || bytes[i] != '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r') {
      ++position.column;
    }
  }
  return std::nullopt;
}

// Characters whose every string is its own NFC: each is a starter (canonical
// combining class 0), is what NFC makes of it, and composes with nothing before
// it.  Not all there are, but the blocks texts are mostly written in: Latin,
// Greek, Cyrillic, punctuation, currency signs, arrows, mathematical and
// technical signs, box drawing and shapes; ASCII first.  A test holds each
// against utf8proc.
struct CodePointRange {
  char32_t first;
  char32_t end;  // one past the last
};
constexpr CodePointRange OwnNfcRanges[] = {
    {0x0000, 0x0300}, {0x0370, 0x0374}, {0x0375, 0x0378}, {0x037A, 0x037E},
    {0x037F, 0x0380}, {0x0384, 0x0387}, {0x0388, 0x038B}, {0x038C, 0x038D},
    {0x038E, 0x03A2}, {0x03A3, 0x0483}, {0x0488, 0x0530}, {0x2010, 0x2065},
    {0x2066, 0x2070}, {0x20A0, 0x20C0}, {0x2190, 0x2300}, {0x2500, 0x2600},
};

}  // namespace

bool IsOwnNfc(char32_t character) {
  for (const CodePointRange& range : OwnNfcRanges) {
    if (character < range.first) return false;
    if (character < range.end) return true;
  }
  return false;
}

namespace {

// The characters decoded so far, handed on whenever a piece is full.
class Pieces {
 public:
  explicit Pieces(const TakeCharacters& take) : take_(take) { characters_.reserve(PieceSize); }

  void push(char32_t character) {
    characters_.push_back(character);
    if (characters_.size() >= PieceSize) flush();
  }

  void flush() {
    if (characters_.empty()) return;
    take_(characters_);
    characters_.clear();
  }

 private:
  const TakeCharacters& take_;
  std::u32string characters_;
};

// Valid UTF-8 in NFC.  Bytes that are not UTF-8 become NotUtf8Base plus the byte.
// A run of characters that are their own NFC is taken as it is, without
// utf8proc's work, which is most of the time a text takes.
void DecodeUtf8(std::string_view bytes, Pieces& pieces) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  size_t i = 0;
  size_t runStart = 0;
  bool runOwnNfc = true;  // every character of the run so far IsOwnNfc
  // Each run of valid UTF-8 is normalised on its own, in pieces of lines.
  auto flushRun = [&](size_t end) {
    if (end == runStart) return;
    if (runOwnNfc) {
      for (size_t k = runStart; k < end;) {
        if (data[k] < 0x80) {
          pieces.push(data[k++]);
          continue;
        }
        utf8proc_int32_t c = 0;
        k += utf8proc_iterate(data + k, end - k, &c);
        pieces.push(static_cast<char32_t>(c));
      }
      return;
    }
    utf8proc_uint8_t* normalised = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(data + runStart, end - runStart, &normalised,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const utf8proc_uint8_t* source = length >= 0 ? normalised : data + runStart;
    const size_t sourceLength = length >= 0 ? static_cast<size_t>(length) : end - runStart;
    for (size_t k = 0; k < sourceLength;) {
      utf8proc_int32_t c = 0;
      const utf8proc_ssize_t step = utf8proc_iterate(source + k, sourceLength - k, &c);
      if (step <= 0) break;
      pieces.push(static_cast<char32_t>(c));
      k += step;
    }
    std::free(normalised);
  };
  while (i < bytes.size()) {
    utf8proc_int32_t c = data[i];
    // ASCII is valid UTF-8 and its own NFC; utf8proc reads the rest.
    const utf8proc_ssize_t length = c < 0x80 ? 1 : utf8proc_iterate(data + i, bytes.size() - i, &c);
    if (length > 0) {
      i += length;
      runOwnNfc = runOwnNfc && (c < 0x80 || IsOwnNfc(static_cast<char32_t>(c)));
      // A line end is a starter that nothing composes with: a long run is
      // normalised in pieces of whole lines, so that utf8proc's buffers (four
      // bytes a character) stay small, and a short one whole, so that a text
      // of many short lines takes few calls.
      if (c == '\n' && i - runStart >= NormalisedPiece) {
        flushRun(i);
        runStart = i;
        runOwnNfc = true;
      }
      continue;
    }
    flushRun(i);
    pieces.push(NotUtf8Base + static_cast<uint8_t>(bytes[i]));
    runStart = ++i;
    runOwnNfc = true;
  }
  flushRun(i);
}

}  // namespace

std::optional<Encoding> ParseEncoding(std::string_view name) {
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "detect") return Encoding::Detect;
  if (lower == "utf-8" || lower == "utf8") return Encoding::Utf8;
  if (lower == "cp437" || lower == "437" || lower == "ibm437") return Encoding::Cp437;
  if (lower == "latin1" || lower == "latin-1" || lower == "iso-8859-1") return Encoding::Latin1;
  if (lower == "cp1252" || lower == "windows-1252") return Encoding::Cp1252;
  return std::nullopt;
}

TextReading ChooseReading(std::string_view bytes, Encoding encoding) {
  while (!bytes.empty() && static_cast<uint8_t>(bytes.back()) == CtrlZ) bytes.remove_suffix(1);

  TextReading reading;
  if (encoding == Encoding::Detect) {
    reading.firstNotUtf8 = FindNotUtf8(bytes);
    encoding = Encoding::Utf8;
    if (reading.firstNotUtf8) {
      const SingleByteGuess guess = GuessSingleByteEncoding(bytes);
      encoding = guess.encoding;
      reading.detectionReason = guess.reason;
      reading.detectionUncertain = guess.uncertain;
    }
  }
  reading.encoding = encoding;
  if (encoding == Encoding::Utf8) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
      bytes.remove_prefix(ByteOrderMark.size());
      reading.byteOrderMarkDropped = true;
    }
  }
  reading.bytes = bytes;
  return reading;
}

void DecodeInPieces(const TextReading& reading, const TakeCharacters& take) {
  Pieces pieces(take);
  if (reading.encoding == Encoding::Utf8) {
    DecodeUtf8(reading.bytes, pieces);
  } else {
    for (char c : reading.bytes) {
      const auto byte = static_cast<uint8_t>(c);
      pieces.push(reading.encoding == Encoding::Cp437    ? FromCp437(byte)
                  : reading.encoding == Encoding::Cp1252 ? FromCp1252(byte)
                                                         : char32_t{byte});
    }
  }
  pieces.flush();
}

}  // namespace quillet::text_preparation

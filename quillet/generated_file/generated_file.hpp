// Reading a generated file of this layout, whichever Generator made it: its
// fields, its Viewer and its lines, never reading past the file's end.
#pragma once
#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillet::generated_file {

enum class Damage {
  None,
  Unfinished,       // LineCount still holds FFFFh: the Generator stopped before the end
  RecordsCutShort,  // the file ends inside a record, or before LineCount records
  ZeroLength,       // a record of length 0, which no Generator writes
  BytesBehind,      // bytes after the last of LineCount records
};

enum class ViewerKind {
  Standard,  // quilgen's: the text as line records behind it, in one segment
  Extended,  // quillet make --viewer extended: an EXE, the text LZ4-packed
};

struct GeneratedFile {
  ViewerKind viewer = ViewerKind::Standard;
  uint16_t lineCount = 0;  // as stored
  uint8_t colourByte = 0;
  uint32_t fileSize = 0;
  std::vector<std::string> lines;          // the records found, code page 437; a lone blank is ""
  std::optional<std::string> partialLine;  // the characters of a record cut short
  Damage damage = Damage::None;
  uint32_t damageOffset = 0;   // where the damage begins
  bool viewerMatches = false;  // the Viewer is byte for byte this build's
  uint32_t longestLine = 0;    // in characters
  // An extended file's: the text's bytes (CR LF included), the packed stream's,
  // and the memory the program claims at start, in bytes.
  uint32_t textBytes = 0;
  uint32_t packedBytes = 0;
  uint32_t memoryBytes = 0;
  // A file that carries its code page's font: the code page, and the bytes of
  // the loader and the font in front of the generated file.
  std::optional<uint16_t> carriedCodePage;
  uint32_t fontPartSize = 0;
  // An extended file's code page, which its header names without carrying the
  // font; empty in a file made before the header named it.
  std::optional<uint16_t> namedCodePage;
};

struct ReadResult {
  std::optional<GeneratedFile> file;
  std::string refusal;  // why the bytes are not a generated file, when file is empty
};

ReadResult ReadGeneratedFile(std::span<const uint8_t> bytes);

// The code page of the file's text as far as the file says: the one whose font
// it carries, or the one an extended file's header names; 437 otherwise.
uint16_t TextCodePage(const GeneratedFile& file);

// What the file says of its code page, as quillet info gives it: "866, its font
// carried (8,096 bytes: the font loader and the glyphs for the EGA and VGA)".
std::string DescribeCodePage(const GeneratedFile& file);

// One line that says what Damage means for the text: "the file ends inside line
// 30", for the warning of an incomplete file.
std::string DescribeDamage(const GeneratedFile& file);

}  // namespace quillet::generated_file

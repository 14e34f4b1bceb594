/*
 * Builds an extended program in memory from DOS lines. The lines are joined with CR LF and packed,
 * the packed stream yields the margin that unpacking in place needs, and the sizes together give
 * the memory claim. Only when the limits hold is the Viewer image copied, the stream put behind it
 * and the header fields written over the copy. A refusal returns early, with ok false and no
 * bytes.
 */
#include "quillet/extended_file/extended_program.hpp"

#include <algorithm>

#include "common/extended_layout.hpp"
#include "quillet/extended_file/extended_viewer_image.hpp"
#include "quillet/extended_file/lz4_stream.hpp"

namespace quillet::extended_file {
namespace {

constexpr uint32_t Paragraph = 16;
constexpr uint32_t TableEntryBytes = 4;  // a far pointer

// Rounds up, so 17 bytes take 2 paragraphs and 0 bytes take none. The 64-bit parameter keeps the
// added 15 from wrapping.
uint32_t Paragraphs(uint64_t bytes) {
  return static_cast<uint32_t>((bytes + Paragraph - 1) / Paragraph);
}

// Stores the low 16 bits, low byte first, and drops the rest without notice, so a caller must know
// that its value fits.
void PutWord(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutDword(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  PutWord(bytes, offset, value & 0xFFFF);
  PutWord(bytes, offset + 2, value >> 16);
}

uint32_t WordOf(std::span<const uint8_t> bytes, uint32_t offset) {
  return static_cast<uint32_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The image's own paragraphs from the PSP on: the packed text follows them.
uint32_t ResidentParagraphs() {
  return (WordOf(ExtendedViewerImage, extended::PackedOffsetOffset) + extended::ExtendedLoadShift) /
         Paragraph;
}

}  // namespace

uint32_t MemoryParagraphs(uint32_t textBytes, uint32_t packedBytes, uint32_t margin,
                          uint32_t lineCount) {
  // The table has one entry more than there are lines: 100 lines take 101 * 4 = 404 bytes, or 26
  // paragraphs.
  const uint32_t textAndTable =
      Paragraphs(textBytes) + Paragraphs(uint64_t{lineCount + 1} * TableEntryBytes);
  // The packed stream starts margin bytes above the text's start and overlaps the room the text
  // will fill, so the two needs are not added: the larger one counts. With 1000 bytes of text in
  // 20 lines, 63 + 6 = 69 paragraphs; with 400 packed bytes and a margin of 650, 41 + 25 = 66; the
  // claim is 69 plus the resident part.
  const uint32_t whileUnpacking = Paragraphs(margin) + Paragraphs(packedBytes);
  return ResidentParagraphs() + std::max(textAndTable, whileUnpacking);
}

std::string NoFontRefusal(uint16_t codePage, std::string_view withoutFont) {
  const std::string number = std::to_string(codePage);
  return "the extended Viewer carries no font, so code page " + number +
         "'s letters show only on a DOS that has it loaded (a national DOS, or after keyb): make "
         "it " +
         std::string(withoutFont) +
         " for such a DOS, or with the standard Viewer, which carries "
         "the font";
}

ExtendedProgram MakeExtendedProgram(const std::vector<std::string>& lines, uint8_t colourByte,
                                    std::string_view saveName, uint16_t codePage) {
  ExtendedProgram program;
  if (lines.size() > extended::MaxExtendedLineCount) {
    program.refusal = "the text has " + std::to_string(lines.size()) +
                      " lines; the extended Viewer takes at most " +
                      std::to_string(extended::MaxExtendedLineCount);
    return program;
  }
  std::string text;
  for (const std::string& line : lines) {
    if (line.size() > extended::MaxExtendedLineLength) {
      program.refusal = "a line of " + std::to_string(line.size()) + " characters; at most " +
                        std::to_string(extended::MaxExtendedLineLength);
      return program;
    }
    // The last line gets its CR LF too; ReadExtendedFile takes text without one for a line cut
    // short.
    text += line;
    text += "\r\n";
  }
  const std::vector<uint8_t> packed = PackText(text);
  const uint32_t margin = InPlaceMargin(packed);
  program.textBytes = static_cast<uint32_t>(text.size());
  program.packedBytes = static_cast<uint32_t>(packed.size());
  program.memoryParagraphs = MemoryParagraphs(program.textBytes, program.packedBytes, margin,
                                              static_cast<uint32_t>(lines.size()));
  // Has to come before the header is written, since the memory field holds only 16 bits.
  if (program.memoryParagraphs > extended::MaxExtendedMemoryParagraphs) {
    program.refusal = "the program would need " +
                      std::to_string((program.memoryParagraphs * Paragraph + 1023) / 1024) +
                      " KB of memory to unpack its text, more than the " +
                      std::to_string(extended::MaxExtendedMemoryParagraphs * Paragraph / 1024) +
                      " KB a 640 KB PC has free";
    return program;
  }

  // A copy, because the image itself is what ViewerMatches later compares a file with. The packed
  // offset is not written below: the image's own value stands, so the stream must follow the image
  // directly.
  std::vector<uint8_t> bytes(ExtendedViewerImage.begin(), ExtendedViewerImage.end());
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // Needs the final size, packed text included. With 512-byte pages, 1300 bytes give 3 pages with
  // 276 in the last; 1024 give 2 pages and a remainder of 0, which in an EXE header means a full
  // last page.
  PutWord(bytes, extended::ExeLastPageBytesOffset, size % extended::ExePageSize);
  PutWord(bytes, extended::ExePagesOffset,
          (size + extended::ExePageSize - 1) / extended::ExePageSize);
  bytes[extended::ExtendedColorByteOffset] = colourByte;
  PutWord(bytes, extended::ExtendedLineCountOffset, static_cast<uint32_t>(lines.size()));
  PutWord(bytes, extended::ExtendedCodePageOffset, codePage);
  PutDword(bytes, extended::TextBytesOffset, program.textBytes);
  PutDword(bytes, extended::PackedBytesOffset, program.packedBytes);
  // Rounded up just as MemoryParagraphs does, so the header's parts agree with the claim.
  PutWord(bytes, extended::UnpackMarginOffset, Paragraphs(margin));
  PutWord(bytes, extended::TextParagraphsOffset, Paragraphs(program.textBytes));
  PutWord(bytes, extended::MemoryParagraphsOffset, program.memoryParagraphs);
  // One byte is kept back so that a zero always ends the name; a longer name is cut.
  const std::string_view name = saveName.substr(0, extended::SaveNameLength - 1);
  // Clears the whole field first, so nothing of the image's own bytes stays behind a short name.
  std::fill_n(bytes.begin() + extended::SaveNameOffset, extended::SaveNameLength, 0);
  std::copy(name.begin(), name.end(), bytes.begin() + extended::SaveNameOffset);

  program.bytes = std::move(bytes);
  program.ok = true;
  return program;
}

}  // namespace quillet::extended_file

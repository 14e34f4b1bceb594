/*
 * Recognises an extended file and takes it apart into the description shared with the standard
 * kind. The checks run from the outside in: size and signature, then version and compression, then
 * the packed offset, and each makes the reads after it possible. A file that fails one of them is
 * refused; one that passes yields a result even when its text is damaged, with the damage and its
 * offset noted.
 */
#include "quillet/extended_file/extended_reading.hpp"

#include <algorithm>
#include <string_view>

#include "common/extended_layout.hpp"
#include "quillet/extended_file/extended_viewer_image.hpp"
#include "quillet/extended_file/lz4_stream.hpp"

namespace quillet::extended_file {
namespace {

constexpr std::string_view Signature = "QUILLET-EXTENDED";
static_assert(Signature.size() == extended::ExtendedSignatureLength);

// No range check: callers must know that both bytes exist. For the header fields IsExtendedFile
// has made sure of that.
uint32_t Word(std::span<const uint8_t> bytes, uint32_t offset) {
  return static_cast<uint32_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t Dword(std::span<const uint8_t> bytes, uint32_t offset) {
  return Word(bytes, offset) | Word(bytes, offset + 2) << 16;
}

// The fields quillet fills in: the EXE header's size and the text header after
// the signature, version and compression.
bool IsFilledIn(uint32_t offset) {
  // The packed offset and whatever lies between it and the save name are left out, so they still
  // have to equal the image's bytes.
  return (offset >= extended::ExeLastPageBytesOffset && offset < extended::ExeRelocationsOffset) ||
         (offset >= extended::ExtendedColorByteOffset && offset < extended::TextHeaderEnd &&
          (offset < extended::PackedOffsetOffset || offset >= extended::SaveNameOffset));
}

bool ViewerMatches(std::span<const uint8_t> bytes, uint32_t packedOffset) {
  // Besides telling a different Viewer, this keeps the loop's index inside the image; the caller
  // has already checked packedOffset against the file's size.
  if (packedOffset != ExtendedViewerImage.size()) return false;
  for (uint32_t i = 0; i < packedOffset; ++i) {
    if (!IsFilledIn(i) && bytes[i] != ExtendedViewerImage[i]) return false;
  }
  return true;
}

}  // namespace

bool IsExtendedFile(std::span<const uint8_t> bytes) {
  // The size test stands first because Word would otherwise read past the end of a short file.
  if (bytes.size() < extended::TextHeaderEnd || Word(bytes, 0) != extended::ExeSignature)
    return false;
  return std::equal(Signature.begin(), Signature.end(),
                    bytes.begin() + extended::ExtendedSignatureOffset);
}

generated_file::ReadResult ReadExtendedFile(std::span<const uint8_t> bytes) {
  generated_file::ReadResult result;
  if (!IsExtendedFile(bytes)) {
    result.refusal = "it has no extended Viewer's header";
    return result;
  }
  if (bytes[extended::FormatVersionOffset] != extended::ExtendedFormatVersion ||
      bytes[extended::CompressionOffset] != extended::CompressionLz4) {
    result.refusal = "its extended format " + std::to_string(bytes[extended::FormatVersionOffset]) +
                     " (compression " + std::to_string(bytes[extended::CompressionOffset]) +
                     ") is not one this quillet reads";
    return result;
  }
  generated_file::GeneratedFile file;
  file.viewer = generated_file::ViewerKind::Extended;
  file.fileSize = static_cast<uint32_t>(bytes.size());
  file.lineCount = static_cast<uint16_t>(Word(bytes, extended::ExtendedLineCountOffset));
  file.colourByte = bytes[extended::ExtendedColorByteOffset];
  file.textBytes = Dword(bytes, extended::TextBytesOffset);
  file.packedBytes = Dword(bytes, extended::PackedBytesOffset);
  file.memoryBytes = Word(bytes, extended::MemoryParagraphsOffset) * 16;
  // A field of 0 names no code page, so namedCodePage stays empty and is not reported as page 0.
  if (const uint16_t codePage =
          static_cast<uint16_t>(Word(bytes, extended::ExtendedCodePageOffset)))
    file.namedCodePage = codePage;
  const uint32_t packedOffset = Word(bytes, extended::PackedOffsetOffset);
  // Protects both ViewerMatches and the subspan below. An offset equal to the file's size is let
  // through: the stream is then empty and is reported as cut short.
  if (packedOffset < extended::TextHeaderEnd || packedOffset > bytes.size()) {
    result.refusal = "its packed text would begin at offset " + std::to_string(packedOffset) +
                     ", outside the file";
    return result;
  }
  file.viewerMatches = ViewerMatches(bytes, packedOffset);

  // Gets everything up to the file's end, not just packedBytes, since the stream's own end mark
  // says where it stops.
  const UnpackResult unpacked = UnpackText(bytes.subspan(packedOffset), file.textBytes);
  std::string_view text = unpacked.text;
  // "AB", CR LF, CR LF, "C" gives the lines "AB" and "", and "C" as the partial line. Each piece
  // is copied out, since text only views the unpacked string.
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      file.partialLine = std::string(text);
      break;
    }
    file.lines.emplace_back(text.substr(0, end));
    file.longestLine = std::max<uint32_t>(file.longestLine, static_cast<uint32_t>(end));
    text.remove_prefix(end + 2);
  }
  const uint32_t streamEnd = packedOffset + file.packedBytes;
  // Cut-short text takes precedence over bytes behind, and a wrong line count alone is enough for
  // it.
  if (!unpacked.complete || file.lines.size() != file.lineCount || file.partialLine) {
    file.damage = generated_file::Damage::RecordsCutShort;
    // With the stream at 5000, 800 packed bytes and a file of 5300, the stream should end at 5800;
    // the offset reported is 5300, the file's end.
    file.damageOffset = std::min(streamEnd, file.fileSize);
  } else if (streamEnd < bytes.size()) {
    file.damage = generated_file::Damage::BytesBehind;
    file.damageOffset = streamEnd;
  }
  result.file = std::move(file);
  return result;
}

}  // namespace quillet::extended_file

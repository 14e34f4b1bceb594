/*
 * Reads a generated file back into its lines and header fields, and puts its code page and damage
 * into words. ReadGeneratedFile steps over a font part if there is one, checks size and marker,
 * then walks the length-prefixed records until the line count is reached, the bytes run out or a
 * record is bad. The describing functions work from the GeneratedFile alone, which
 * ReadExtendedFile fills in as well, so both readers must give damage offsets counted from the
 * start of the whole file.
 */
#include "quillet/generated_file/generated_file.hpp"

#include "common/file_layout.hpp"
#include "common/font_loader_layout.hpp"
#include "generator/core/viewer_template.hpp"
#include "quillet/making/font_carrying.hpp"

namespace quillet::generated_file {
namespace {

uint16_t Word(std::span<const uint8_t> bytes, uint32_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

bool HasMarker(std::span<const uint8_t> bytes) {
  for (uint32_t i = 0; i < layout::PatchMarkerLength; ++i) {
    if (bytes[layout::PatchMarkerOffset + i] != layout::PatchMarkerByte) return false;
  }
  return true;
}

// The template byte for byte, but for the two fields a Generator fills in.
bool ViewerMatches(std::span<const uint8_t> bytes) {
  // Relies on the caller having checked that the file is at least TemplateSize long.
  for (uint32_t i = 0; i < layout::TemplateSize; ++i) {
    if (i == layout::LineCountOffset || i == layout::LineCountOffset + 1 ||
        i == layout::ColorByteOffset) {
      continue;
    }
    if (bytes[i] != ViewerTemplate[i]) return false;
  }
  return true;
}

std::string LineText(std::span<const uint8_t> record) {
  // A length of 0 counts as damage, so an empty line has to be stored as one space; a line of a
  // single space therefore reads back as empty too.
  if (record.size() == 1 && record[0] == ' ') return "";  // how an empty line is stored
  return std::string(record.begin(), record.end());
}

}  // namespace

ReadResult ReadGeneratedFile(std::span<const uint8_t> whole) {
  ReadResult result;
  // A file that carries a font is the generated file behind the font part.
  const std::optional<making::CarriedFont> font = making::FindCarriedFont(whole);
  // From here on the layout offsets count from the program, not from the file's start; the font
  // part's size is added back to the damage offset at the end.
  const std::span<const uint8_t> bytes = font ? whole.subspan(loader::LoaderProgramOffset) : whole;
  // Must precede the marker test and the field reads, which index without checking.
  if (bytes.size() < layout::TemplateSize) {
    result.refusal = "it is " + std::to_string(bytes.size()) + " bytes long, shorter than the " +
                     std::to_string(layout::TemplateSize) + " bytes of the Viewer";
    return result;
  }
  if (!HasMarker(bytes)) {
    result.refusal = "it has no line-count marker (six \"^\") at offset " +
                     std::to_string(layout::PatchMarkerOffset);
    return result;
  }
  GeneratedFile file;
  file.fileSize = static_cast<uint32_t>(whole.size());
  if (font) {
    file.carriedCodePage = font->codePage;
    file.fontPartSize = loader::LoaderProgramOffset;
  }
  file.lineCount = Word(bytes, layout::LineCountOffset);
  file.colourByte = bytes[layout::ColorByteOffset];
  file.viewerMatches = ViewerMatches(bytes);

  // The count still has its placeholder value, so it cannot limit the loop: records are read up to
  // the file's end.
  const bool unfinished = file.lineCount == layout::StoredLineCount;
  uint32_t offset = layout::FirstRecordOffset;
  while (offset < bytes.size() && (unfinished || file.lines.size() < file.lineCount)) {
    const uint8_t length = bytes[offset];
    if (length == 0) {
      file.damage = Damage::ZeroLength;
      file.damageOffset = offset;
      break;
    }
    // Subtracting on this side cannot wrap, as offset is below the size. With 5010 bytes, a record
    // at 5000 and length 20, only 9 bytes are left, and they become the partial line.
    if (bytes.size() - offset - 1 < length) {
      file.damage = Damage::RecordsCutShort;
      file.damageOffset = offset;
      file.partialLine = std::string(bytes.begin() + offset + 1, bytes.end());
      break;
    }
    file.lines.push_back(LineText(bytes.subspan(offset + 1, length)));
    if (length > file.longestLine) file.longestLine = length;
    // The length byte counts as well: a record of 3 characters moves the offset by 4.
    offset += 1 + length;
  }
  // Damage found inside the loop is the more exact report and is kept.
  if (file.damage == Damage::None) {
    if (unfinished) {
      file.damage = Damage::Unfinished;
      file.damageOffset = layout::LineCountOffset;
    } else if (file.lines.size() < file.lineCount) {
      // The file ended exactly between two records, so there is no partial line to keep.
      file.damage = Damage::RecordsCutShort;
      file.damageOffset = offset;
    } else if (offset < bytes.size()) {
      file.damage = Damage::BytesBehind;
      file.damageOffset = offset;
    }
  }
  // Offsets in the whole file.
  if (file.damage != Damage::None) file.damageOffset += file.fontPartSize;
  result.file = std::move(file);
  return result;
}

uint16_t TextCodePage(const GeneratedFile& file) {
  // A carried font outranks a code page that is merely named, and 437 stands in when the file has
  // neither.
  return file.carriedCodePage.value_or(file.namedCodePage.value_or(437));
}

std::string DescribeCodePage(const GeneratedFile& file) {
  if (file.carriedCodePage) {
    std::string size = std::to_string(file.fontPartSize);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Three digits or fewer get none.
    for (int at = static_cast<int>(size.size()) - 3; at > 0; at -= 3) size.insert(at, ",");
    return std::to_string(*file.carriedCodePage) + ", its font carried (" + size +
           " bytes: the font loader and the glyphs for the EGA and VGA)";
  }
  // ReadGeneratedFile leaves this field unset; it comes from an extended file's header.
  if (file.namedCodePage) {
    return std::to_string(*file.namedCodePage) +
           (*file.namedCodePage == 437
                ? ""
                : ", its font not carried (for a DOS that has the code page loaded)");
  }
  return "437, or the one it was made in without its font";
}

std::string DescribeDamage(const GeneratedFile& file) {
  const std::string found = std::to_string(file.lines.size());
  switch (file.damage) {
    case Damage::None:
      return "";
    case Damage::Unfinished:
      return "the line count was never filled in (FFFFh): the Generator stopped before the end; " +
             found + " lines are there";
    case Damage::RecordsCutShort:
      // The line cut off is the one after those read whole. The count can still be the placeholder
      // here, when an unfinished file also ends inside a record.
      return "the file ends inside line " + std::to_string(file.lines.size() + 1) + " of " +
             (file.lineCount == layout::StoredLineCount ? std::string("an unknown number")
                                                        : std::to_string(file.lineCount)) +
             " (at offset " + std::to_string(file.damageOffset) + ")";
    case Damage::ZeroLength:
      return "a line record of length 0 at offset " + std::to_string(file.damageOffset) +
             "; the text stops there after " + found + " lines";
    case Damage::BytesBehind:
      // Both numbers count from the start of the whole file, so a font part does not distort the
      // difference.
      return std::to_string(file.fileSize - file.damageOffset) +
             (file.fileSize - file.damageOffset == 1 ? " byte" : " bytes") +
             " behind the last of the " + std::to_string(file.lineCount) +
             " lines are not part of the text";
  }
  return "";
}

}  // namespace quillet::generated_file

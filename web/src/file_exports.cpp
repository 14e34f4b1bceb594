// Generated files opened in the web page: what quillet info tells of one and the
// text quillet text gives back, through the same reader of generated files,
// behind a C interface that the page's worker calls.
#include <stdint.h>

#include <span>
#include <string>

#include "common/cp437/cp437.hpp"
#include "common/file_layout.hpp"
#include "quillet/colour/colour_byte.hpp"
#include "quillet/extended_file/extended_reading.hpp"
#include "quillet/generated_file/generated_file.hpp"

namespace {

using namespace quillet;

struct OpenedFile {
  generated_file::ReadResult read;
  std::string text;    // the lines as UTF-8, each ended by LF
  std::string colour;  // "white-on-blue"
  std::string damage;  // "" for a complete file
};

OpenedFile opened;

}  // namespace

extern "C" {

// Reads the bytes as a generated file of either Viewer.  Returns 1 for one
// (complete or not), 0 when they are not one (QuilletFileRefusal says why).
int QuilletReadFile(const uint8_t* bytes, uint32_t size) {
  opened = OpenedFile{};
  const std::span<const uint8_t> program(bytes, size);
  opened.read = extended_file::IsExtendedFile(program) ? extended_file::ReadExtendedFile(program)
                                                       : generated_file::ReadGeneratedFile(program);
  if (!opened.read.file) return 0;
  const generated_file::GeneratedFile& file = *opened.read.file;
  for (const std::string& line : file.lines) opened.text += cp437::ToUtf8(line) + "\n";
  if (file.partialLine && !file.partialLine->empty())
    opened.text += cp437::ToUtf8(*file.partialLine) + "\n";
  opened.colour = colour::DescribeColourByte(file.colourByte);
  if (file.damage != generated_file::Damage::None)
    opened.damage = generated_file::DescribeDamage(file);
  return 1;
}

const char* QuilletFileRefusal() {
  return opened.read.refusal.c_str();
}
const char* QuilletFileText() {
  return opened.text.c_str();
}
const char* QuilletFileColourName() {
  return opened.colour.c_str();
}
const char* QuilletFileDamage() {
  return opened.damage.c_str();
}
uint32_t QuilletFileLines() {
  return opened.read.file ? opened.read.file->lines.size() : 0;
}
int QuilletFileColourByte() {
  return opened.read.file ? opened.read.file->colourByte : 0;
}
uint32_t QuilletFileSize() {
  return opened.read.file ? opened.read.file->fileSize : 0;
}
uint32_t QuilletFileLongestLine() {
  return opened.read.file ? opened.read.file->longestLine : 0;
}
int QuilletFileViewerMatches() {
  return opened.read.file && opened.read.file->viewerMatches;
}
// 1 when the file carries the extended Viewer: an EXE, bound by memory, not by the limit.
int QuilletFileExtended() {
  return opened.read.file && opened.read.file->viewer == generated_file::ViewerKind::Extended;
}

}  // extern "C"

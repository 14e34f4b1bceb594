// Generated files opened in the web page: what quillet info tells of one and the
// text quillet text gives back, through the same reader of generated files,
// behind a C interface that the page's worker calls.
#include <stdint.h>

#include <span>
#include <string>

#include "common/code_pages/code_pages.hpp"
#include "common/file_layout.hpp"
#include "quillet/colour/colour_byte.hpp"
#include "quillet/extended_file/extended_reading.hpp"
#include "quillet/generated_file/generated_file.hpp"

namespace {

using namespace quillet;

struct OpenedFile {
  generated_file::ReadResult read;
  std::string text;      // the lines as UTF-8, each ended by LF
  std::string colour;    // "white-on-blue"
  std::string damage;    // "" for a complete file
  std::string codePage;  // what quillet info says of it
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
  // The letters of the code page the file names, as quillet text gives them.
  const code_pages::CodePage* named = code_pages::Find(generated_file::TextCodePage(file));
  const code_pages::CodePage& codePage = named ? *named : code_pages::Cp437();
  for (const std::string& line : file.lines)
    opened.text += code_pages::ToUtf8(codePage, line) + "\n";
  if (file.partialLine && !file.partialLine->empty())
    opened.text += code_pages::ToUtf8(codePage, *file.partialLine) + "\n";
  opened.codePage = generated_file::DescribeCodePage(file);
  opened.colour = colour::DescribeColourByte(file.colourByte);
  if (file.damage != generated_file::Damage::None)
    opened.damage = generated_file::DescribeDamage(file);
  return 1;
}

// What quillet info says of the file's code page: "866, its font carried (...)".
const char* QuilletFileCodePage() {
  return opened.codePage.c_str();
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

// The extended file of a DOS text: the extended Viewer, its text header filled
// in, and the text packed behind it.
#pragma once
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillet::extended_file {

struct ExtendedProgram {
  bool ok = false;
  std::string refusal;  // why the text cannot be one extended program
  std::vector<uint8_t> bytes;
  uint32_t textBytes = 0;         // the DOS text, CR LF included
  uint32_t packedBytes = 0;       // the packed stream
  uint32_t memoryParagraphs = 0;  // what the program claims at start
};

// lines are DOS lines in code page codePage without their ends, each of at most
// MaxExtendedLineLength characters; saveName is the name W saves the text as
// ("NOTES.TXT").  The header names the code page for the readers of the file;
// the Viewer shows the codes in whatever font the screen has.
ExtendedProgram MakeExtendedProgram(const std::vector<std::string>& lines, uint8_t colourByte,
                                    std::string_view saveName, uint16_t codePage = 437);

// Why a text in a code page other than 437 makes no extended program unless it
// is asked for without the font (`withoutFont` names that choice, "--no-font"):
// the extended Viewer carries none, so the letters show only where DOS has the
// code page loaded.
std::string NoFontRefusal(uint16_t codePage, std::string_view withoutFont);

// The memory a program of these sizes claims, in paragraphs from its PSP.
uint32_t MemoryParagraphs(uint32_t textBytes, uint32_t packedBytes, uint32_t margin,
                          uint32_t lineCount);

}  // namespace quillet::extended_file

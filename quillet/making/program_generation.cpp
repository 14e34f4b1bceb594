#include "quillet/making/program_generation.hpp"

#include "common/file_layout.hpp"
#include "generator/core/generator.hpp"
#include "generator/core/output_name.hpp"
#include "generator/platform/memory/memory_platform.hpp"

#include <memory>

namespace quillet::making {
namespace {

// The platform is large (its file table): it lives on the heap, as a final class
// so that deleting it cannot miss a derived part.
struct HeapMemoryPlatform final : MemoryPlatform {};

// The InputReader gives DOS at most this many characters of the name.
constexpr size_t MaxInputName = 79;
constexpr uint32_t ConsoleCapacity = 4096;

}  // namespace

GeneratedProgram GenerateProgram(std::string_view inputName, std::string_view dosText,
                                 uint8_t colourByte) {
  GeneratedProgram program;
  const std::string name(inputName.substr(0, MaxInputName));
  const std::string colour = std::to_string(colourByte);

  // The platform holds what it is given only by pointer: everything lives here
  // until the run is over.
  auto platform = std::make_unique<HeapMemoryPlatform>();
  std::vector<uint8_t> output(layout::MaxGeneratedFileSize);
  std::string console(ConsoleCapacity, '\0');
  std::string report(ConsoleCapacity, '\0');  // the run-time error report
  platform->addFile(name.c_str(), reinterpret_cast<const uint8_t*>(dosText.data()),
                    static_cast<uint32_t>(dosText.size()));
  platform->setOutputBuffer(output.data(), static_cast<uint32_t>(output.size()));
  platform->setConsoleBuffer(console.data(), ConsoleCapacity);
  platform->setStandardOutputBuffer(report.data(), ConsoleCapacity);

  const TextView words[] = {TextView(name.data(), static_cast<uint16_t>(name.size())),
                            TextView(colour.data(), static_cast<uint16_t>(colour.size()))};
  RunGenerator(*platform, Words{words, 2});

  program.exitCode = platform->exitCode();
  program.console.assign(platform->consoleChars(), platform->consoleLength());
  program.console.append(platform->standardOutputChars(), platform->standardOutputLength());
  program.outputName = platform->outputName();
  program.ok = platform->ended() && program.exitCode == 0 && !program.outputName.empty();
  if (program.ok) {
    output.resize(platform->outputSize());
    program.bytes = std::move(output);
  }
  return program;
}

uint32_t GeneratedFileSize(std::span<const std::string> lines) {
  uint32_t size = layout::TemplateSize;
  for (const std::string& line : lines) {
    size += 1 + (line.empty() ? 1 : static_cast<uint32_t>(line.size()));
  }
  return size;
}

uint64_t GeneratedFileSize(std::span<const uint32_t> lineLengths) {
  // A large text's lines: the size may pass what 32 bits hold.
  uint64_t size = layout::TemplateSize;
  for (uint32_t length : lineLengths) size += 1 + (length == 0 ? 1 : length);
  return size;
}

}  // namespace quillet::making

namespace quillet::making {

std::string QuilgenOutputName(std::string_view inputName) {
  auto platform = std::make_unique<HeapMemoryPlatform>();
  OutputName name;
  const std::string_view words = inputName.substr(0, MaxTextLength);
  MakeOutputName(*platform, TextView(words.data(), static_cast<uint16_t>(words.size())), name);
  return std::string(name.chars, name.length);
}

}  // namespace quillet::making

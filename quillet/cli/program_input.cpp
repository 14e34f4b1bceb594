/*
 * Reads a whole input into memory, picks the extended or the plain reader by looking at the bytes,
 * and gives back the parsed file or nothing. A refusal is printed here, so a caller that gets
 * nothing only has to return its exit code. Damage is no refusal: the parsed file still comes
 * back, and WarnIfDamaged later turns it into a warning and an exit code.
 */
#include "quillet/cli/program_input.hpp"

#include <iostream>

#include "files/file_messages.hpp"
#include "files/file_reading.hpp"
#include "quillet/extended_file/extended_reading.hpp"

namespace quillet::cli {

std::string ShownName(const std::string& name) {
  return files::Quoted(name);
}

namespace {

// Far beyond any file DOS could load as a program, so that info can still say
// how far one is too large; a larger one is not read.
constexpr uint64_t MaxProgramFileSize = 16u << 20;

}  // namespace

std::optional<generated_file::GeneratedFile> LoadProgram(const std::string& name,
                                                         const std::string& command) {
  const files::FileRead input = files::ReadInputFile(name, MaxProgramFileSize, true);
  if (!input.bytes) {
    std::cerr << "quillet " << command << ": " << input.error << "\n";
    return std::nullopt;
  }
  // program is a view into the buffer that input owns, so input must outlive the reader's call.
  const std::string& bytes = *input.bytes;
  const std::span<const uint8_t> program(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
  generated_file::ReadResult read = extended_file::IsExtendedFile(program)
                                        ? extended_file::ReadExtendedFile(program)
                                        : generated_file::ReadGeneratedFile(program);
  // No early return: the empty file falls through as the empty result.
  if (!read.file) {
    std::cerr << "quillet " << command << ": " << ShownName(name)
              << " is not a generated file: " << read.refusal << "\n";
  }
  return std::move(read.file);
}

int WarnIfDamaged(const generated_file::GeneratedFile& file, const std::string& name,
                  const std::string& command) {
  if (file.damage == generated_file::Damage::None) return 0;
  std::cerr << "quillet " << command << ": warning: " << ShownName(name)
            << " is incomplete: " << generated_file::DescribeDamage(file) << "\n";
  return ExitIncomplete;
}

}  // namespace quillet::cli

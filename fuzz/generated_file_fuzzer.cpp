// The reader of generated files behind quillet text and info, on any bytes: a
// refusal that says why, or the file's lines, none longer than a record can be and
// all of them together inside the file. The bytes are the fuzzer's own buffer of
// exactly that size, so a read past the end is a sanitizer report.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>

#include "common/file_layout.hpp"
#include "quillet/generated_file/generated_file.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillet;
  const generated_file::ReadResult result = generated_file::ReadGeneratedFile({data, size});
  if (!result.file) {
    Check(!result.refusal.empty());
    return 0;
  }
  const generated_file::GeneratedFile& file = *result.file;
  Check(file.fileSize == size && size >= layout::TemplateSize);
  uint64_t recordBytes = 0;
  for (const std::string& line : file.lines) {
    Check(line.size() <= 255);
    recordBytes += 1 + (line.empty() ? 1 : line.size());
  }
  if (file.partialLine) recordBytes += 1 + file.partialLine->size();
  Check(layout::TemplateSize + recordBytes <= size);
  if (file.damage == generated_file::Damage::None) Check(file.lines.size() == file.lineCount);
  Check(file.longestLine <= 255);
  Check(!generated_file::DescribeDamage(file).empty() ||
        file.damage == generated_file::Damage::None);
  return 0;
}

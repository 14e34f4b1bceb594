// Program files for the emulated PC: the input check with DOS's own limits.
#include "common/pc_services.hpp"
#include "files/file_messages.hpp"
#include "files/file_reading.hpp"

namespace quillet::files {
namespace {

bool IsExe(const std::string& bytes) {
  return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

}  // namespace

FileRead ReadProgramFile(const std::string& name) {
  FileRead result = ReadInputFile(name, MaxExeProgramSize);
  // A size refusal is recognised by building the same text again, so the name and limit here must
  // stay the same as in the call above.
  if (result.error == RefuseSize(name, MaxExeProgramSize)) {
    result.error = Quoted(name) + " is larger than " + GroupedNumber(MaxExeProgramSize) +
                   " bytes, more than DOS has memory to load";
  } else if (result.bytes && !IsExe(*result.bytes) &&
             result.bytes->size() > pc::MaxComProgramSize) {
    result.error = Quoted(name) + " is larger than " + GroupedNumber(pc::MaxComProgramSize) +
                   " bytes, the largest .COM program DOS loads";
    // The bytes were read successfully under the larger limit, so they are dropped: a refusal
    // carries no program.
    result.bytes.reset();
  }
  return result;
}

}  // namespace quillet::files

// QUILGEN.COM's cost on an 8088, from the emulated PC's exact counts: the
// largest text that fits (64,201 bytes of text, a 64,768-byte program), with and
// without /e, beside READ.COM reading the same file through DOS in the same
// 128-byte blocks.  The time is the bus bytes at four clocks each on a 4.77 MHz
// 8088, whose bus is its bottleneck: a floor for the program's own work.  DOS's
// work inside its calls is not counted.  Prints a markdown table.
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_reading.hpp"
#include "pcsim/scripted_run.hpp"
#include "two_runs.hpp"

namespace {

using namespace quillet;

constexpr double ClocksPerBusByte = 4;
constexpr double ClockHz = 4'772'727;

// 782 lines of 80 characters and one of 75, CR LF each: the largest text that
// fits, as bench/convert makes it.
std::vector<uint8_t> LargestText() {
  std::string text;
  char number[8];
  for (int i = 0; i < 782; ++i) {
    std::snprintf(number, sizeof number, "%05d ", i);
    text += number + std::string(74, 'x') + "\r\n";
  }
  text += std::string(75, 'y') + "\r\n";
  return {text.begin(), text.end()};
}

std::string Count(uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

void Row(const char* what, const pcsim::Counters& counters) {
  std::printf("| %s | %s | %s | %.2f s |\n", what, Count(counters.instructions).c_str(),
              Count(counters.bus.total()).c_str(),
              counters.bus.total() * ClocksPerBusByte / ClockHz);
}

}  // namespace

int main() {
  pcsim::DriveSettings drive;
  drive.files = {{"LARGEST.TXT", LargestText(), false}};

  quilgen_8086::GeneratorRun plain{" largest.txt", drive, std::nullopt};
  quilgen_8086::GeneratorRun tabs{" largest.txt /e", drive, std::nullopt};
  const quilgen_8086::EmulatedRun a = quilgen_8086::RunOnEmulatedPc(plain);
  const quilgen_8086::EmulatedRun b = quilgen_8086::RunOnEmulatedPc(tabs);
  for (const quilgen_8086::EmulatedRun* run : {&a, &b}) {
    const pcsim::DriveFile* made = run->report.driveFile("LARGEST.COM");
    if (run->outcome.exitCode != 0 || !made || made->bytes.size() != 64768) {
      std::fprintf(stderr, "QUILGEN.COM did not make the 64,768-byte LARGEST.COM\n");
      return 1;
    }
  }

  pcsim::MachineSettings reader;
  reader.commandTail = " largest.txt";
  reader.drive = drive;
  reader.writableAreas = pcsim::ConventionalMemoryAreas();
  const files::FileRead readCom = files::ReadProgramFile(READ_COM);
  if (!readCom.bytes) {
    std::fprintf(stderr, "%s\n", readCom.error.c_str());
    return 1;
  }
  const pcsim::RunReport read = pcsim::Machine(reader).run(
      std::vector<uint8_t>(readCom.bytes->begin(), readCom.bytes->end()));
  if (read.stop != pcsim::Stop::Exited || read.exitCode != 0) {
    std::fprintf(stderr, "READ.COM did not read the text\n");
    return 1;
  }

  std::printf("| On a 4.77 MHz 8088 | Instructions | Bus bytes | Time (bus bytes x 4 clocks) |\n");
  std::printf("|---|---:|---:|---:|\n");
  Row("`QUILGEN LARGEST.TXT`: 64,201 bytes of text, a 64,768-byte program", a.report.totals);
  Row("`QUILGEN LARGEST.TXT /e`", b.report.totals);
  Row("`READ LARGEST.TXT`: the text read through DOS once, in 128-byte blocks", read.totals);
  return 0;
}

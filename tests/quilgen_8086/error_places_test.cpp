// Every DOS call of a run made to fail, one at a time, from the emulated
// drive: QUILGEN.COM reports the same error number at the same place as the
// core, leaves the same files and ends with the same exit code; and together
// the failures reach every place of a file operation.  A full disk, too.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/pc_services.hpp"
#include "two_runs.hpp"

namespace quillet::quilgen_8086 {
namespace {

using namespace pc;  // the DOS services, named once in common/pc_services.def

// 40 lines of 20 characters: the lines cross the 128-byte blocks of the reads.
GeneratorRun Text() {
  GeneratorRun run;
  run.commandTail = " notes.txt /e";
  std::vector<uint8_t> text;
  for (int line = 0; line < 40; ++line) {
    for (int k = 0; k < 20; ++k) text.push_back(static_cast<uint8_t>('A' + (line + k) % 26));
    text.push_back('\r');
    text.push_back('\n');
  }
  run.drive.files = {{"NOTES.TXT", text, false}, {"NOTES.COM", {1, 2, 3}, false}};
  return run;
}

// The calls of each function in a run that fails nowhere, counted on the host.
std::map<uint8_t, unsigned> CallsOfEachFunction() {
  std::map<uint8_t, unsigned> calls;
  for (uint8_t function : {DosCurrentDrive, DosCreateFile, DosOpenFile, DosCloseFile, DosReadFile,
                           DosWriteFile, DosSeekFile, DosDeviceControl, DosCurrentDirectory}) {
    // The first call that does not fail the run is one past the last.
    unsigned n = 1;
    for (;; ++n) {
      GeneratorRun run = Text();
      run.drive.failures = {{function, n, 31}};
      if (RunOnHost(run).exitCode == 0) break;
    }
    calls[function] = n - 1;
  }
  return calls;
}

std::string Place(const std::string& report) {
  std::smatch match;
  static const std::regex place("at ([0-9A-F]{4}:[0-9A-F]{4})\\.");
  return std::regex_search(report, match, place) ? match[1].str() : "";
}

TEST(ErrorPlaces, EveryFailedCallIsReportedAsTheCoreReportsIt) {
  const std::map<uint8_t, unsigned> calls = CallsOfEachFunction();
  ASSERT_GT(calls.at(DosWriteFile), 1350u);
  std::set<std::string> places;
  for (const auto& [function, count] : calls) {
    for (unsigned n = 1; n <= count; ++n) {
      // Of the writes, those at the edges of the template, the records and the fields.
      if (function == DosWriteFile && n > 3 && (n < 1349 || n > 1353) && n + 8 < count) continue;
      for (uint16_t error : {uint16_t{5}, uint16_t{29}, uint16_t{152}}) {
        GeneratorRun run = Text();
        run.drive.failures = {{function, n, error}};
        const RunOutcome host = RunOnHost(run);
        const EmulatedRun emulated = RunOnEmulatedPc(run);
        ASSERT_EQ(emulated.report.stop, pcsim::Stop::Exited) << emulated.report.faultDetail;
        EXPECT_EQ(emulated.outcome, host) << "call " << n << " of function " << std::hex
                                          << int{function} << std::dec << " failing with " << error;
        places.insert(Place(host.standardOutput));
      }
    }
  }
  for (const char* place :
       {"0002:0003", "0002:0006", "0002:0007", "0002:0008", "0002:000A", "0002:000B", "0002:000C",
        "0002:000D", "0002:000E", "0002:000F", "0002:0010", "0002:0013", "0003:0001", "0003:0002",
        "0003:0003", "0003:0004"})
    EXPECT_TRUE(places.count(place)) << "no failure reached " << place;
}

TEST(ErrorPlaces, AFullDiskIsAShortWriteWhereverItFills) {
  for (uint32_t freeBytes : {0u, 1u, 1349u, 1350u, 1351u, 1400u, 2186u}) {
    GeneratorRun run = Text();
    run.drive.freeBytes = freeBytes;
    const RunOutcome host = RunOnHost(run);
    EXPECT_EQ(RunOnEmulatedPc(run).outcome, host) << freeBytes << " bytes free";
    EXPECT_EQ(host.exitCode, 101) << freeBytes << " bytes free";
  }
}

}  // namespace
}  // namespace quillet::quilgen_8086

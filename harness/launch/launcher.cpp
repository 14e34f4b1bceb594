/*
 * Builds the command line that starts a program through the launcher, and reads back the snapshot
 * file the launcher leaves. LaunchStep checks the names and the tail and puts them in the order
 * options, program, snapshot file, tail. ParseSnapshotFile accepts a file only if its length fits
 * its own count and every record has a known moment code.
 */
#include "harness/launch/launcher.hpp"

#include <algorithm>
#include <stdexcept>

#include "harness/support/files.hpp"
#include "harness/support/hex_byte.hpp"

namespace quillet::dosbox {
namespace {

constexpr size_t ScreenBytes = 4000;
// The cells, then the moment's letter and seven bytes more, of which the parser reads the first
// six.
constexpr size_t RecordBytes = ScreenBytes + 8;
constexpr size_t LongestTail = 126;

std::optional<LaunchSnapshot::Moment> MomentOf(char code) {
  switch (code) {
    case 'S':
      return LaunchSnapshot::Moment::Start;
    case 'K':
      return LaunchSnapshot::Moment::KeyRequest;
    case 'X':
      return LaunchSnapshot::Moment::Exit;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string LauncherProgram() {
  return test_support::ReadFile(QUILLET_LAUNCHER_PATH);
}

dosbox::ProgramStep LaunchStep(const Launch& launch) {
  if (launch.tail.size() > LongestTail) throw std::invalid_argument("a tail over 126 bytes");
  // Blanks separate the launcher's arguments, so one inside a name would shift those after it. The
  // snapshot file gets the RUNNER folder put in front, hence no path.
  if (launch.program.find(' ') != std::string::npos ||
      launch.snapshotFile.find_first_of(" \\:") != std::string::npos) {
    throw std::invalid_argument("a blank in a name, or a path as the snapshot file's name");
  }
  dosbox::ProgramStep step;
  step.command = dosbox::RunnerFolder + "\\" + LauncherName;
  if (launch.closeStandardOutput) step.tail += " /N";
  if (launch.cursorRow)
    step.tail += " /R " + test_support::HexByte(static_cast<uint8_t>(*launch.cursorRow));
  step.tail += " " + launch.program + " " + dosbox::RunnerFolder + "\\" + launch.snapshotFile;
  if (!launch.tail.empty()) step.tail += " ";
  // In hex the tail's own blanks cannot be taken for separators: a tail of one blank goes over as
  // 20.
  for (char c : launch.tail) step.tail += test_support::HexByte(static_cast<uint8_t>(c));
  step.dumpScreen = false;
  return step;
}

std::optional<SnapshotFile> ParseSnapshotFile(const std::string& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  SnapshotFile file;
  // Low byte first: 02 01 is 258 snapshots taken.
  file.taken = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8;
  // The count may exceed the records kept: 258 taken means 64 records, 2 + 64 * 4008 = 256514
  // bytes. This exact match keeps the reads below within the string. A count of 0 is a valid file
  // with nothing kept.
  if (bytes.size() != 2 + RecordBytes * std::min(file.taken, LauncherSlots)) return std::nullopt;
  for (size_t at = 2; at < bytes.size(); at += RecordBytes) {
    const auto byte = [&](size_t offset) { return static_cast<uint8_t>(bytes[at + offset]); };
    const std::optional<LaunchSnapshot::Moment> moment = MomentOf(bytes[at + ScreenBytes]);
    if (!moment) return std::nullopt;
    LaunchSnapshot snapshot;
    snapshot.moment = *moment;
    std::copy_n(bytes.begin() + static_cast<long>(at), ScreenBytes, snapshot.cells.begin());
    snapshot.videoMode = byte(ScreenBytes + 1);
    snapshot.cursorColumn = byte(ScreenBytes + 2);
    snapshot.cursorRow = byte(ScreenBytes + 3);
    // The record holds the cursor's end line before its start line.
    snapshot.cursorEndLine = byte(ScreenBytes + 4);
    snapshot.cursorStartLine = byte(ScreenBytes + 5);
    snapshot.colourSelect = byte(ScreenBytes + 6);
    file.kept.push_back(snapshot);
  }
  return file;
}

}  // namespace quillet::dosbox

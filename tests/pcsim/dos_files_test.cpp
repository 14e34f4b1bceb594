// DOS's file services on the in-memory drive: a program copies a file through
// the handle calls, as a user runs it, and the drive's own rules for names,
// positions and room are held case by case.  Ctrl-Break reaches a program's
// BreakInt handler and leaves its key in the BIOS buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/drive.hpp"
#include "support/fixtures.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint16_t LastCall = 0x476;  // where file_copy notes the function it called last

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Repeats a to z. As 26 does not divide 128, the blocks of a copy start with different letters:
// offset 0 holds a, 128 holds y and 256 holds w, so a lost or repeated block changes the bytes.
std::vector<uint8_t> Text(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>('a' + i % 26);
  return bytes;
}

// The tail names the input file and carries its own leading space, as a DOS command tail does. The
// WORK folder exists in each run unless the caller replaces the list, as FolderNamedLikeTheCopy
// does.
MachineSettings CopySettings(std::string tail, std::vector<DriveFile> files) {
  MachineSettings settings;
  settings.commandTail = std::move(tail);
  settings.writableAreas = ConventionalMemoryAreas();
  settings.drive.files = std::move(files);
  settings.drive.directories = {"WORK"};
  return settings;
}

TEST(FileCopy, CopiesBlockByBlockAndPatchesThroughTheReopenedFile) {
  const std::vector<uint8_t> text = Text(300);  // two full blocks and a part
  RunReport result = RunFixture("file_copy", CopySettings(" notes.txt", {{"NOTES.TXT", text}}));
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 0);
  std::vector<uint8_t> expected = text;
  expected[2] = '!';
  ASSERT_NE(result.driveFile("COPY.OUT"), nullptr);
  EXPECT_EQ(result.driveFile("COPY.OUT")->bytes, expected);
  EXPECT_EQ(result.driveFile("NOTES.TXT")->bytes, text);
}

TEST(FileCopy, TakesAPathWithDriveFolderDotsAndSlashes) {
  // The name folds to WORK\NOTES.TXT: Work/.. cancels out, the single dot is dropped, and slashes
  // and small letters are taken like backslashes and capitals. The third byte is patched here too,
  // so abcd becomes ab!d.
  RunReport result = RunFixture("file_copy", CopySettings(" c:/Work/../work/./Notes.Txt",
                                                          {{"WORK\\NOTES.TXT", Bytes("abcd")}}));
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.driveFile("COPY.OUT")->bytes, Bytes("ab!d"));
}

// The exit code tells the error and lastCall the INT 21h function noted last, which shows that the
// program stopped at the failing call and did not go on.
struct FailedCopy {
  const char* what;
  MachineSettings settings;
  uint8_t exitCode;
  uint8_t lastCall;
};

void PrintTo(const FailedCopy& c, std::ostream* out) {
  *out << c.what;
}

// The failure names a function, which call of it fails, counting from 1, and the error to return:
// {0x40, 2, 29} fails the second write with 29. The 300 bytes make three blocks, so that a third
// read takes place.
MachineSettings WithFailure(DosFailure failure) {
  MachineSettings settings = CopySettings(" NOTES.TXT", {{"NOTES.TXT", Text(300)}});
  settings.drive.failures = {failure};
  return settings;
}

MachineSettings ReadOnlyCopy() {
  return CopySettings(" NOTES.TXT",
                      {{"NOTES.TXT", Text(10)}, {"COPY.OUT", Bytes("old"), /*readOnly=*/true}});
}

MachineSettings FullDisk() {
  MachineSettings settings = CopySettings(" NOTES.TXT", {{"NOTES.TXT", Text(300)}});
  settings.drive.freeBytes = 200;
  return settings;
}

MachineSettings FolderNamedLikeTheCopy() {
  MachineSettings settings = CopySettings(" NOTES.TXT", {{"NOTES.TXT", Text(10)}});
  settings.drive.directories = {"COPY.OUT"};
  return settings;
}

class FailingCopy : public ::testing::TestWithParam<FailedCopy> {};

TEST_P(FailingCopy, EndsWithDosErrorNumber) {
  const FailedCopy& c = GetParam();
  RunReport result = RunFixture("file_copy", c.settings);
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(ProgramByte(result, LastCall), c.lastCall);
}

// The exit codes are DOS error numbers: 2 for no such file, 3 for no such path, 5 for access
// denied. The exception is 101, since a full disk gives a short count instead of an error.
// Function 3Dh opens the input first and the copy later, so failing its second call hits the
// reopen.
INSTANTIATE_TEST_SUITE_P(
    Drive, FailingCopy,
    ::testing::Values(FailedCopy{"missing input", CopySettings(" GONE.TXT", {}), 2, 0x3D},
                      FailedCopy{"missing folder", CopySettings(" NONE\\A.TXT", {}), 3, 0x3D},
                      FailedCopy{"other drive", CopySettings(" A:NOTES.TXT", {}), 3, 0x3D},
                      FailedCopy{"read-only copy", ReadOnlyCopy(), 5, 0x3C},
                      FailedCopy{"folder of the copy's name", FolderNamedLikeTheCopy(), 5, 0x3C},
                      FailedCopy{"full disk: the second block stores 72 of 128", FullDisk(), 101,
                                 0x40},
                      FailedCopy{"second write fails", WithFailure({0x40, 2, 29}), 29, 0x40},
                      FailedCopy{"third read fails", WithFailure({0x3F, 3, 30}), 30, 0x3F},
                      FailedCopy{"the close fails", WithFailure({0x3E, 1, 6}), 6, 0x3E},
                      FailedCopy{"the reopen fails", WithFailure({0x3D, 2, 4}), 4, 0x3D},
                      FailedCopy{"the seek fails", WithFailure({0x42, 1, 25}), 25, 0x42}));

TEST(FileCopy, FullDiskKeepsWhatFitted) {
  RunReport result = RunFixture("file_copy", FullDisk());
  ASSERT_EQ(result.exitCode, 101);
  const std::vector<uint8_t> text = Text(300);
  // The first block takes 128 of the 200 free bytes and the second gets the last 72: the drive
  // stores the part that fits and does not refuse the whole block.
  EXPECT_EQ(result.driveFile("COPY.OUT")->bytes,
            std::vector<uint8_t>(text.begin(), text.begin() + 200));
}

// ---- The drive's rules, call by call.

std::vector<uint8_t> FileBytes(const Drive& drive, std::string_view name) {
  for (const DriveFile& file : drive.files())
    if (file.name == name) return file.bytes;
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and an empty vector lets the caller go on.
  ADD_FAILURE() << "no file " << name;
  return {};
}

// Relative names start from WORK, so NOTES.TXT opens without a path. It must stay first in the
// list, because the test of the growing file changes files[0].
DriveSettings SomeDrive() {
  DriveSettings settings;
  settings.currentDirectory = "WORK";
  settings.directories = {"WORK", "WORK\\TEXT"};
  settings.files = {{"WORK\\NOTES.TXT", Bytes("hello"), false},
                    {"LONGFILE.TEX", Bytes("long"), false},
                    {"README", Bytes("r"), true}};
  return settings;
}

struct NameCase {
  const char* name;
  uint16_t error;               // of opening it for reading
  std::string_view firstBytes;  // what a read gives then
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(c.name));
}

class DriveNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DriveNames, OpenAsDosDoes) {
  Drive drive(SomeDrive());
  uint16_t handle = 0;
  EXPECT_EQ(drive.open(GetParam().name, 0, handle), GetParam().error) << GetParam().name;
  if (GetParam().error != 0) return;
  std::vector<uint8_t> bytes;
  ASSERT_EQ(drive.read(handle, 100, bytes), 0);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().firstBytes) << GetParam().name;
}

// Names are cut to 8 and 3 characters, so longfilename.text finds LONGFILE.TEX. From WORK one ..
// reaches the root and a second has nowhere to go, hence error 3. CON is the device even with a
// folder and an extension, and reading it gives no bytes here. TEXT exists but is a folder, hence
// 5, while A?B with its wildcard counts as a file not found, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveNames,
    ::testing::Values(
        NameCase{"notes.txt", 0, "hello"}, NameCase{"C:NOTES.TXT", 0, "hello"},
        NameCase{"\\work\\notes.txt", 0, "hello"}, NameCase{"..\\WORK\\NOTES.TXT", 0, "hello"},
        NameCase{"\\longfilename.text", 0, "long"}, NameCase{"/LONGFILE.TEX", 0, "long"},
        NameCase{"\\README", 0, "r"}, NameCase{"NUL", 0, ""}, NameCase{"\\work\\con.txt", 0, ""},
        NameCase{"missing.txt", 2, ""}, NameCase{"\\NONE\\X", 3, ""}, NameCase{"..\\..\\X", 3, ""},
        NameCase{"B:X", 3, ""}, NameCase{"A?B", 2, ""}, NameCase{"TEXT", 5, ""}));

TEST(Drive, ReadOnlyFileOpensForReadingOnly) {
  Drive drive(SomeDrive());
  uint16_t handle = 0;
  EXPECT_EQ(drive.open("\\README", 2, handle), dos_error::AccessDenied);
  EXPECT_EQ(drive.open("\\README", 1, handle), dos_error::AccessDenied);
  // Mode 3 is none of read (0), write (1) and both (2), so it gets an error of its own although
  // the file is read-only as well.
  EXPECT_EQ(drive.open("\\README", 3, handle), dos_error::InvalidAccess);
  EXPECT_EQ(drive.create("\\README", handle), dos_error::AccessDenied);
  ASSERT_EQ(drive.open("\\README", 0, handle), 0);
  uint16_t written = 99;
  EXPECT_EQ(drive.write(handle, Bytes("x"), written), dos_error::AccessDenied);
}

TEST(Drive, HandlesRunOutAtTwentyAndComeBackWhenClosed) {
  Drive drive(SomeDrive());
  std::vector<uint16_t> handles;
  uint16_t handle = 0;
  while (drive.open("NOTES.TXT", 0, handle) == 0) handles.push_back(handle);
  // Each open takes a handle of its own, even for the same file, and the handles below
  // FirstFileHandle are not given out. This has to be an ASSERT, since handles[3] is read below.
  ASSERT_EQ(handles.size(), Drive::Handles - Drive::FirstFileHandle);
  EXPECT_EQ(handles.front(), Drive::FirstFileHandle);
  EXPECT_EQ(drive.open("NOTES.TXT", 0, handle), dos_error::NoFreeHandle);
  EXPECT_EQ(drive.create("NEW", handle), dos_error::NoFreeHandle);
  // Closing one from the middle of the full table shows that the next create takes exactly the
  // freed number.
  EXPECT_EQ(drive.close(handles[3]), 0);
  EXPECT_EQ(drive.close(handles[3]), dos_error::InvalidHandle);
  ASSERT_EQ(drive.create("NEW", handle), 0);
  EXPECT_EQ(handle, handles[3]);
}

TEST(Drive, SeekWriteAndTheEmptyWriteThatCuts) {
  Drive drive(SomeDrive());
  uint16_t handle = 0;
  ASSERT_EQ(drive.open("NOTES.TXT", 2, handle), 0);
  uint32_t position = 0;
  uint16_t written = 0;
  // Origin 2 counts from the end, so the position is 5 - 2 = 3. Writing 7 bytes there replaces lo
  // and extends the file to the ten bytes helLOWORLD.
  ASSERT_EQ(drive.seek(handle, 2, -2, position), 0);
  EXPECT_EQ(position, 3u);
  ASSERT_EQ(drive.write(handle, Bytes("LOWORLD"), written), 0);
  EXPECT_EQ(written, 7);
  ASSERT_EQ(drive.seek(handle, 0, 1, position), 0);
  // Origin 1 counts from the current position, so 1 + 1 = 2. The empty write then makes that
  // position the end of the file, which leaves he.
  ASSERT_EQ(drive.seek(handle, 1, 1, position), 0);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(drive.write(handle, {}, written), 0);
  EXPECT_EQ(drive.seek(handle, 3, 0, position), dos_error::InvalidFunction);
  EXPECT_EQ(FileBytes(drive, "WORK\\NOTES.TXT"), Bytes("he"));
  // A write behind the end fills the gap with zeros.
  ASSERT_EQ(drive.seek(handle, 0, 4, position), 0);
  ASSERT_EQ(drive.write(handle, Bytes("!"), written), 0);
  EXPECT_EQ(FileBytes(drive, "WORK\\NOTES.TXT"), (std::vector<uint8_t>{'h', 'e', 0, 0, '!'}));
}

TEST(Drive, CreateEmptiesAnExistingFileAndMakesANewOneInItsFolder) {
  Drive drive(SomeDrive());
  uint16_t handle = 0;
  ASSERT_EQ(drive.create("notes.txt", handle), 0);
  ASSERT_EQ(drive.create("text\\new.com", handle), 0);
  EXPECT_EQ(drive.create("\\NONE\\NEW.COM", handle), dos_error::PathNotFound);
  // The three files of SomeDrive and NEW.COM: notes.txt was emptied in place, and the refused
  // create added nothing.
  EXPECT_EQ(drive.files().size(), 4u);
  EXPECT_TRUE(FileBytes(drive, "WORK\\NOTES.TXT").empty());
  EXPECT_TRUE(FileBytes(drive, "WORK\\TEXT\\NEW.COM").empty());
}

TEST(Drive, AFileGrowsTheFirstTimeItIsMovedBackToItsStart) {
  DriveSettings settings = SomeDrive();
  settings.files[0].appendedAtFirstRewind = Bytes(" world");
  Drive drive(settings);
  uint16_t handle = 0;
  ASSERT_EQ(drive.open("NOTES.TXT", 0, handle), 0);
  std::vector<uint8_t> bytes;
  uint32_t position = 0;
  ASSERT_EQ(drive.seek(handle, 0, 2, position), 0);  // not to the start: nothing yet
  EXPECT_EQ(FileBytes(drive, "WORK\\NOTES.TXT"), Bytes("hello"));
  // The second turn shows that the text is added once; appending at each rewind would give "hello
  // world world".
  for (int rewind = 0; rewind < 2; ++rewind) {
    ASSERT_EQ(drive.seek(handle, 0, 0, position), 0);
    ASSERT_EQ(drive.read(handle, 100, bytes), 0);
    EXPECT_EQ(bytes, Bytes("hello world")) << "rewind " << rewind;
  }
}

TEST(Drive, DeviceInformationTellsDevicesFromFiles) {
  Drive drive(SomeDrive());
  uint16_t file = 0;
  uint16_t device = 0;
  uint16_t information = 0;
  ASSERT_EQ(drive.open("NOTES.TXT", 0, file), 0);
  ASSERT_EQ(drive.open("nul.com", 0, device), 0);
  ASSERT_EQ(drive.deviceInformation(file, information), 0);
  EXPECT_EQ(information, 2);  // drive C:, not a device
  ASSERT_EQ(drive.deviceInformation(device, information), 0);
  EXPECT_NE(information & Drive::DeviceInformationIsDevice, 0);
  EXPECT_EQ(drive.deviceInformation(19, information), dos_error::InvalidHandle);
}

TEST(Drive, CurrentDirectoryOfTheCurrentDriveOnly) {
  Drive drive(SomeDrive());
  std::string path;
  // Drive 0 means the current one, 1 is A: and 3 is C:, so the first two calls ask about the same
  // drive. The path comes without a drive letter or leading backslash.
  ASSERT_EQ(drive.currentDirectory(0, path), 0);
  EXPECT_EQ(path, "WORK");
  ASSERT_EQ(drive.currentDirectory(3, path), 0);
  EXPECT_EQ(drive.currentDirectory(1, path), dos_error::InvalidDrive);
}

// ---- Ctrl-Break.

TEST(CtrlBreak, ReachesTheHookedVectorAfterTheNthCallAndLeavesItsKey) {
  MachineSettings settings;
  // The handler is in place after the second call, so the number must be at least 2 for the break
  // to reach it.
  settings.breakAfterDosCall = 5;  // get vector, set vector, then three calls
  RunReport result = RunFixture("break_flag", settings);
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 3 + 100);
  // The old vector, 0000:0000, is back.
  EXPECT_EQ(result.registers.bx, 0);
  EXPECT_EQ(result.registers.dx, 0);
}

TEST(CtrlBreak, NeverPressedNeverSeen) {
  // No settings are passed, so no break comes and the exit code is 0, which ties the 103 of the
  // test above to the key press.
  RunReport result = RunFixture("break_flag");
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace quillet::pcsim::test_support

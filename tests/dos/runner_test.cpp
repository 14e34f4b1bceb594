// The DOSBox runner itself, on tiny programs whose bytes are written out here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"

namespace quillet::dosbox {
namespace {

std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// mov ah,4Ch / mov al,code / int 21h
std::string ExitWith(uint8_t code) {
  return Bytes({0xB4, 0x4C, 0xB0, code, 0xCD, 0x21});
}

// Copies up to 64 bytes of standard input to standard output and ends with 7:
// mov ah,3Fh / xor bx,bx / mov cx,64 / mov dx,011Ah / int 21h / mov cx,ax /
// mov ah,40h / mov bx,1 / int 21h / mov ax,4C07h / int 21h
const std::string EchoInput =
    Bytes({0xB4, 0x3F, 0x31, 0xDB, 0xB9, 0x40, 0x00, 0xBA, 0x1A, 0x01, 0xCD, 0x21, 0x89,
           0xC1, 0xB4, 0x40, 0xBB, 0x01, 0x00, 0xCD, 0x21, 0xB8, 0x07, 0x4C, 0xCD, 0x21});

// jmp $
const std::string Hang = Bytes({0xEB, 0xFE});

ProgramStep Step(const std::string& command, const std::string& tail = "") {
  ProgramStep step;
  step.command = command;
  step.tail = tail;
  return step;
}

TEST(DosboxRunner, ExitCodes_ComeThroughTheLadder) {
  const std::vector<int> codes{0, 1, 2, 9, 10, 99, 100, 127, 128, 200, 254, 255};
  DosboxRequest request;
  std::vector<ProgramStep> steps;
  for (int code : codes) {
    const std::string name = "X" + std::to_string(code) + ".COM";
    request.files[name].bytes = ExitWith(static_cast<uint8_t>(code));
    steps.push_back(Step("C:\\" + name));
    steps.back().dumpScreen = false;
  }
  const ProgramRuns runs = RunPrograms(request, steps);
  ASSERT_TRUE(runs.run.finishedInTime) << runs.run.log;
  for (size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(runs.steps[i].exitCode, codes[i]);
  }
}

TEST(DosboxRunner, StandardInputAndOutput_RedirectedOrOnTheScreen) {
  DosboxRequest request;
  request.files["ECHOIN.COM"].bytes = EchoInput;
  request.files["DATA/IN.TXT"].bytes = "hello\r\n";
  ProgramStep redirected = Step("C:\\ECHOIN.COM");
  redirected.standardInput = "C:\\DATA\\IN.TXT";
  ProgramStep onScreen = redirected;
  onScreen.redirectStandardOutput = false;
  onScreen.directory = "C:\\DATA";
  onScreen.standardInput = "IN.TXT";
  onScreen.clearAttribute = 0x1E;

  const ProgramRuns runs = RunPrograms(request, {redirected, onScreen});
  ASSERT_TRUE(runs.run.finishedInTime) << runs.run.log;
  EXPECT_EQ(runs.steps[0].exitCode, 7);
  EXPECT_EQ(runs.steps[0].standardOutput, "hello\r\n");
  ASSERT_TRUE(runs.steps[0].screen);
  EXPECT_EQ(runs.steps[0].screen->text(), "");

  EXPECT_EQ(runs.steps[1].exitCode, 7);
  EXPECT_EQ(runs.steps[1].standardOutput, "");
  ASSERT_TRUE(runs.steps[1].screen);
  const ScreenDump& screen = *runs.steps[1].screen;
  EXPECT_EQ(screen.text(), "hello\n");
  EXPECT_EQ(screen.attribute(0, 0), 0x1E);
  EXPECT_EQ(screen.attribute(24, 79), 0x1E);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(screen.videoMode(), 3);
  // Only the drives' files come back, the runner's folder apart.
  EXPECT_EQ(runs.run.files.size(), 2u);
}

TEST(DosboxRunner, HungProgram_EndsAtTheTimeLimit_FilesStillCollected) {
  DosboxRequest request;
  request.files["HANG.COM"].bytes = Hang;
  request.batchLines = {"ECHO before>BEFORE.TXT"};
  request.timeLimit = std::chrono::seconds(6);  // room for a slow start on a busy machine
  const ProgramRun run = RunProgram(request, Step("C:\\HANG.COM"));
  EXPECT_FALSE(run.run.finishedInTime);
  EXPECT_EQ(run.run.files.at("BEFORE.TXT"), "before\r\n");
  EXPECT_EQ(run.step.exitCode, std::nullopt);
}

TEST(DosboxRunner, Drives_FoldersAndReadOnlyFiles) {
  DosboxRequest request;
  request.files["SUB/DEEP/A.TXT"].bytes = "a";
  request.files["D:TEXT/B.TXT"].bytes = "b";
  request.files["RO.TXT"] = DosFile{"keep", true};
  request.batchLines = {"COPY D:\\TEXT\\B.TXT C:\\SUB\\C.TXT", "COPY C:\\SUB\\DEEP\\A.TXT D:\\",
                        "ECHO y>RO.TXT"};
  const DosboxResult run = RunDosbox(request);
  ASSERT_TRUE(run.finishedInTime) << run.log;
  EXPECT_EQ(run.files.at("SUB/C.TXT"), "b");
  EXPECT_EQ(run.files.at("D:A.TXT"), "a");
  EXPECT_EQ(run.files.at("RO.TXT"), "keep");
}

TEST(DosboxRunner, Names_MustBeShortAndInCapitals) {
  for (const char* name : {"in.txt", "TOOLONGNAME.TXT", "A.TEXT", "SUB/", "RUNNER/X.TXT"}) {
    DosboxRequest request;
    request.files[name].bytes = "x";
    EXPECT_THROW(RunDosbox(request), std::invalid_argument) << name;
  }
}

TEST(DosboxRunner, Machines_GiveTheirAdapters) {
  for (const auto& [videoCard, mode] :
       std::vector<std::pair<VideoCard, int>>{{VideoCard::Hercules, 7}, {VideoCard::Cga, 3}}) {
    DosboxRequest request;
    request.videoCard = videoCard;
    request.files["X0.COM"].bytes = ExitWith(0);
    ProgramStep step = Step("C:\\X0.COM");
    step.before = {"ECHO adapter"};
    const ProgramRun run = RunProgram(request, step);
    ASSERT_TRUE(run.run.finishedInTime) << run.run.log;
    ASSERT_TRUE(run.step.screen);
    EXPECT_EQ(run.step.screen->videoMode(), mode);
  }
}

}  // namespace
}  // namespace quillet::dosbox

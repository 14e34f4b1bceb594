// quillet and pcsim under hostile use, as a user meets it: the built programs in
// a temporary folder, given pipes, devices, links, folders and names the system
// refuses, interrupted, short of memory or disk.  Each refusal is one line and a
// non-zero exit code; nothing hangs or crashes, and no file the user had is lost
// or left half written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::WriteFile;

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class HostileUse : public test_support::InTemporaryDirectory<> {
 protected:
  void SetUp() override { WriteFile(path("notes.txt"), "hello\nworld\n"); }

  ProcessResult run(std::vector<std::string> argv, ProcessOptions options) {
    options.directory = dir_.path();
    // A guard against a hang, not a measure: a split of several MB under the
    // sanitizers on a loaded machine takes well over 20 s.
    options.timeLimit = std::chrono::seconds(180);
    return RunProcess(argv, options);
  }
  ProcessResult quillet(std::vector<std::string> words, ProcessOptions options = {}) {
    words.insert(words.begin(), QUILLET_PATH);
    return run(words, options);
  }
  ProcessResult shell(const std::string& command) { return run({"/bin/sh", "-c", command}, {}); }
  // The folder's entries, the temporary files (".NAME...") among them.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> temporaries() const {
    std::vector<std::string> names;
    for (const std::string& name : entries())
      if (name[0] == '.') names.push_back(name);
    return names;
  }
  // One refusal: exit code 1 (pcsim: 2), one line beginning with who.
  static void ExpectRefusal(const ProcessResult& result, const std::string& who,
                            const std::string& words, int exitCode = 1) {
    EXPECT_TRUE(result.finishedInTime) << who;
    EXPECT_EQ(result.exitCode, exitCode) << result.standardError;
    EXPECT_EQ(Lines(result.standardError), 1) << result.standardError;
    EXPECT_TRUE(result.standardError.starts_with(who + ": ")) << result.standardError;
    EXPECT_NE(result.standardError.find(words), std::string::npos) << result.standardError;
  }
};

// A pipe or a device is never read: opened without blocking and refused, by
// every program and subcommand that reads a file.
TEST_F(HostileUse, PipesDevicesAndFoldersAreRefusedAsInput) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_directory(path("folder"));
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"pipe", "it is a pipe, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {"folder", "it is a folder"}};
  for (const auto& [input, reason] : inputs) {
    SCOPED_TRACE(input);
    ExpectRefusal(quillet({"make", input, "-o", "OUT.COM"}), "quillet make", reason);
    ExpectRefusal(quillet({"text", input}), "quillet text", reason);
    ExpectRefusal(quillet({"info", input}), "quillet info", reason);
    ExpectRefusal(quillet({"shot", input, "-o", "out.png"}), "quillet shot", reason);
#ifdef PCSIM_PATH
    ExpectRefusal(run({PCSIM_PATH, input}, {}), "pcsim", reason, 2);
#endif
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "notes.txt", "pipe"}));
}

// A program the emulated PC runs is at most what DOS loads as a .COM program.
TEST_F(HostileUse, ProgramFilesLargerThanDosLoadsAreNotRead) {
  WriteFile(path("BIG.COM"), std::string(65279, '\x90'));
  ExpectRefusal(quillet({"shot", "BIG.COM", "-o", "big.png"}), "quillet shot",
                "'BIG.COM' is larger than 65,278 bytes, the largest .COM program DOS loads");
#ifdef PCSIM_PATH
  ExpectRefusal(run({PCSIM_PATH, "BIG.COM"}, {}), "pcsim", "larger than 65,278 bytes", 2);
#endif
  // A text larger than quillet make reads whole, 64 MiB, is refused before it
  // is read.
  ASSERT_EQ(truncate(path("BIG.COM").c_str(), (64 << 20) + 1), 0);
  ExpectRefusal(quillet({"make", "BIG.COM", "-o", "OUT.COM"}), "quillet make",
                "'BIG.COM' is larger than 67,108,864 bytes; nothing read");
}

// Output paths the system refuses to look at are one line, never a crash: a link
// to itself, a name too long for the system, a folder that may not be read.
TEST_F(HostileUse, OutputPathsTheSystemRefusesAreOneLine) {
  ASSERT_EQ(symlink("LOOP.COM", path("LOOP.COM").c_str()), 0);
  ASSERT_EQ(symlink("LOOP.png", path("LOOP.png").c_str()), 0);
  ASSERT_EQ(quillet({"make", "notes.txt", "-o", "NOTES.COM"}).exitCode, 0);
  std::string deep;
  for (int i = 0; i < 2100; ++i) deep += "a/";
  for (const std::string& target : {std::string("LOOP.COM"), deep + "LONG.COM"}) {
    SCOPED_TRACE(target.substr(0, 20));
    ExpectRefusal(quillet({"make", "notes.txt", "-o", target}), "quillet make", "cannot write");
    ExpectRefusal(quillet({"text", "NOTES.COM", "-o", target}), "quillet text", "cannot write");
  }
  ExpectRefusal(quillet({"shot", "NOTES.COM", "-o", "LOOP.png"}), "quillet shot",
                "cannot write 'LOOP.png': Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(path("LOOP.COM")));

  // A folder that its user may not read, as that user (root reads everything).
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec |
                                   fs::perms::others_read | fs::perms::group_exec);
  fs::permissions(path("notes.txt"), fs::perms::owner_all | fs::perms::others_read);
  fs::create_directory(path("locked"));
  fs::permissions(path("locked"), fs::perms::none);
  ProcessOptions unprivileged;
  unprivileged.asUnprivilegedUser = true;
  if (geteuid() != 0) unprivileged.asUnprivilegedUser = false;
  const ProcessResult locked =
      quillet({"make", path("notes.txt"), "-o", path("locked/NOTES.COM")}, unprivileged);
  ExpectRefusal(locked, "quillet make", "Permission denied");
}

// A picture never replaces the program it shows, and is a PNG by name too.
TEST_F(HostileUse, ShotWritesOnlyAPngThatIsNotTheProgram) {
  ASSERT_EQ(quillet({"make", "notes.txt", "-o", "NOTES.COM"}).exitCode, 0);
  const std::string program = ReadFile(path("NOTES.COM"));
  for (const std::string output : {"NOTES.COM", "notes.jpg", "picture"}) {
    ExpectRefusal(quillet({"shot", "NOTES.COM", "-o", output}), "quillet shot",
                  "the picture is a PNG, so its name must end in .png");
  }
  ASSERT_EQ(symlink("NOTES.COM", path("alias.png").c_str()), 0);
  ExpectRefusal(quillet({"shot", "NOTES.COM", "-o", "alias.png"}), "quillet shot",
                "is the program itself; nothing written");
  EXPECT_EQ(ReadFile(path("NOTES.COM")), program);
}

// A file-size limit is a write that fails (SIGXFSZ is ignored): one line, exit
// code 1, the old file as it was and no temporary file left.
TEST_F(HostileUse, AFileSizeLimitIsAFailedWriteNotASignal) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(70, 'x') + "\n";
  WriteFile(path("big.txt"), text);
  WriteFile(path("BIG.COM"), "old");
  ASSERT_EQ(quillet({"make", "big.txt", "-o", "LARGE.COM"}).exitCode, 0);
  for (const std::string command :
       {"make big.txt -o BIG.COM", "text LARGE.COM -o BIG.COM", "shot LARGE.COM -o BIG.png"}) {
    SCOPED_TRACE(command);
    // Blocks of 512 bytes: the program, its text and its picture are larger.
    const ProcessResult result = shell("ulimit -f 1; exec '" QUILLET_PATH "' " + command);
    ExpectRefusal(result, "quillet " + command.substr(0, command.find(' ')), "File too large");
    EXPECT_EQ(ReadFile(path("BIG.COM")), "old");
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }
}

// A program or any other binary file is refused as a text, before anything is
// written; a UTF-8 text with a NUL, or a DOS text with one and its encoding
// named, is taken.
TEST_F(HostileUse, ABinaryFileIsNoText) {
  const std::string program = ReadFile("/bin/true");
  WriteFile(path("true"), program);
  ExpectRefusal(quillet({"make", "true", "-o", "TRUE.COM"}), "quillet make",
                "'true' is not a text: it is not UTF-8 and has a NUL byte at byte ");
  EXPECT_FALSE(exists("TRUE.COM"));
  EXPECT_EQ(temporaries(), std::vector<std::string>{});

  WriteFile(path("utf8.txt"), std::string("A\0B\n", 4));
  EXPECT_EQ(quillet({"make", "utf8.txt", "-o", "UTF8.COM"}).exitCode, 0);
  WriteFile(path("dos.txt"), std::string("A\0\xB0\r\n", 5));
  ExpectRefusal(quillet({"make", "dos.txt", "-o", "DOS.COM"}), "quillet make", "is not a text");
  EXPECT_EQ(quillet({"make", "dos.txt", "-o", "DOS.COM", "--encoding", "cp437"}).exitCode, 0);
  EXPECT_TRUE(exists("DOS.COM"));
}

// Out of memory is one line and exit code 1, not an abort.
TEST_F(HostileUse, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
  // 31 MB, more than the limit leaves once the program has started (some 10 MB).
  std::string text;
  for (int i = 0; i < 1200000; ++i) text += "line " + std::to_string(i) + " of many words\n";
  WriteFile(path("big.txt"), text);
  const ProcessResult result =
      shell("ulimit -v 30000; exec '" QUILLET_PATH "' make big.txt --split -o BIG.COM");
  ExpectRefusal(result, "quillet make", "out of memory");
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// SIGINT, SIGTERM or SIGHUP at any moment of a split: the parts are the old set
// or the new one, whole, and no temporary file is left.
TEST_F(HostileUse, InterruptedSplitsLeaveOneWholeSetAndNoTemporaryFiles) {
  std::string text;
  for (int i = 0; text.size() < (6u << 20); ++i)
    text += "line " + std::to_string(i) + " " + std::string(60, 'a' + i % 26) + "\n";
  WriteFile(path("big.txt"), text);
  ASSERT_EQ(quillet({"make", "big.txt", "--split", "-o", "P.COM", "--quiet"}).exitCode, 0);
  std::vector<std::string> parts;
  for (const std::string& name : entries())
    if (name.starts_with("P")) parts.push_back(name);
  ASSERT_GT(parts.size(), 50u);
  std::vector<std::string> old;
  for (const std::string& name : parts) old.push_back(ReadFile(path(name)));

  // The new text: each part differs from the old.
  for (char& c : text)
    if (c == 'a') c = 'b';
  WriteFile(path("big.txt"), text);
  int interrupted = 0;
  for (int round = 0; round < 12; ++round) {
    const int signal = round % 3 == 0 ? SIGINT : round % 3 == 1 ? SIGTERM : SIGHUP;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (chdir(dir_.path().c_str()) != 0) _exit(99);
      execl(QUILLET_PATH, QUILLET_PATH, "make", "big.txt", "--split", "-o", "P.COM", "--quiet",
            static_cast<char*>(nullptr));
      _exit(99);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 40 * round));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++interrupted;
    EXPECT_EQ(temporaries(), std::vector<std::string>{}) << "round " << round;
    // All old or all new.
    size_t same = 0;
    for (size_t i = 0; i < parts.size(); ++i) same += ReadFile(path(parts[i])) == old[i];
    EXPECT_TRUE(same == 0 || same == parts.size()) << same << " of " << parts.size();
    if (same == 0) break;  // the new set is in place: nothing more to interrupt
  }
  EXPECT_GT(interrupted, 0);
}

// A later split with fewer parts takes away the earlier set's parts it does not
// replace, and says so; a file of the user's that only looks like one stays.
TEST_F(HostileUse, ALaterSplitRemovesTheEarlierSetsOtherParts) {
  std::string text;
  for (int i = 0; text.size() < 800000; ++i) text += "line " + std::to_string(i) + "\n";
  WriteFile(path("big.txt"), text);
  ASSERT_EQ(quillet({"make", "big.txt", "--split", "-o", "P.COM", "-q"}).exitCode, 0);
  const size_t before = entries().size() - 2;
  ASSERT_GE(before, 10u);  // P01.COM ...
  WriteFile(path("P7.COM"), "a file of the user's");
  WriteFile(path("big.txt"), text.substr(0, 150000));
  const ProcessResult result = quillet({"make", "big.txt", "--split", "-o", "P.COM"});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(entries(), (std::vector<std::string>{"P1.COM", "P2.COM", "P3.COM", "P7.COM", "big.txt",
                                                 "notes.txt"}));
  EXPECT_NE(result.standardError.find("removed P01.COM, P02.COM,"), std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find(": parts of an earlier split of P.COM that the new one "
                                      "does not replace\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(path("P7.COM")), "a file of the user's");
}

// DOS does not tell letter case apart: beside NOTES.COM, quillet make rewrites
// NOTES.COM rather than adding a NOTES.com that DOS would never run.
TEST_F(HostileUse, AnExistingProgramInOtherLetterCaseIsTheOneRewritten) {
  WriteFile(path("NOTES.COM"), "old program");
  ASSERT_EQ(quillet({"make", "notes.txt"}).exitCode, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"NOTES.COM", "notes.txt"}));
  EXPECT_EQ(ReadFile(path("NOTES.COM")).size(), 1362u);
  WriteFile(path("Notes.Com"), "another");
  ExpectRefusal(quillet({"make", "notes.txt", "-o", "notes.com"}), "quillet make",
                "more than one file in '.' is named notes.com in some letter case");
  EXPECT_EQ(ReadFile(path("Notes.Com")), "another");
}

// A replaced file keeps its mode; a link to a file not yet there makes that file;
// a full standard output is a failure.
TEST_F(HostileUse, ModesLinksAndAFullStandardOutput) {
  ASSERT_EQ(quillet({"make", "notes.txt", "-o", "NOTES.COM"}).exitCode, 0);
  ASSERT_EQ(chmod(path("NOTES.COM").c_str(), 0600), 0);
  ASSERT_EQ(quillet({"make", "notes.txt", "-o", "NOTES.COM"}).exitCode, 0);
  EXPECT_EQ(fs::status(path("NOTES.COM")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_EQ(symlink("made.com", path("LINK.COM").c_str()), 0);
  ASSERT_EQ(quillet({"make", "notes.txt", "-o", "LINK.COM"}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(path("LINK.COM")));
  EXPECT_EQ(ReadFile(path("made.com")), ReadFile(path("NOTES.COM")));

  for (const std::string command : {"info NOTES.COM", "text NOTES.COM"}) {
    ExpectRefusal(shell("exec '" QUILLET_PATH "' " + command + " > /dev/full"),
                  "quillet " + command.substr(0, 4), "No space left on device");
  }
}

}  // namespace
}  // namespace quillet

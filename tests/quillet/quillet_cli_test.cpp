// The built quillet as a user runs it: whole processes in a temporary folder,
// held against the built quilgen and against the text preparation's own lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437/cp437.hpp"
#include "common/file_layout.hpp"
#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
namespace tp = text_preparation;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

// Checks quillet's commands from the outside, by exit code, exact messages and the bytes of the
// files they leave. A test writes its input with WriteFile, starts a process through runQuillet or
// shell, then reads the results back with ReadFile, exists or files. GoogleTest builds a new
// fixture for each test, but within one test the folder keeps whatever earlier runs wrote. A test
// that expects a refusal to write nothing must therefore remove an earlier program of the same
// name first, or its check would find the old file.
class QuilletCli : public test_support::InTemporaryDirectory<> {
 protected:
  // The words go to the process as an argument vector with no shell between, so "my notes.txt"
  // stays one argument and "$4E" is not expanded. The process runs in the test's folder, which is
  // why tests can use bare file names.
  ProcessResult runQuillet(const std::vector<std::string>& words) {
    std::vector<std::string> argv{QUILLET_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProcess(argv, inDirectory());
  }
  // For what an argument vector cannot express: pipes, redirections and limits. The exit code is
  // the shell's own, which for a pipeline is that of its last command.
  ProcessResult shell(const std::string& command) {
    return RunProcess({"/bin/sh", "-c", command}, inDirectory());
  }
  // Lists the top level only, so a folder appears as one name without its contents.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to compare with a fixed
    // list. The order is by byte: capitals come first, and "BIG.com" stands before "big.txt".
    std::sort(names.begin(), names.end());
    return names;
  }

  // The lines as quillet text writes them: UTF-8 through the code page 437 table.
  static std::string utf8Text(const std::vector<std::string>& lines) {
    // Every line gets a newline, the last one too, and no lines at all give an empty string.
    std::string text;
    for (const std::string& line : lines) text += cp437::ToUtf8(line) + "\n";
    return text;
  }
};

struct Text {
  const char* name;
  std::string bytes;
};

// Builds numbered words so that a lost or swapped word shows up: Words(3) is "w0 w1 w2", with no
// blank at the end. Words(60) is 20 + 150 characters and 59 blanks, 229 in all, so it has to wrap.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string("w") + std::to_string(i);
  return text;
}

// Each text takes a different way through the preparation: a byte order mark with paragraphs to
// wrap, characters to replace, bytes that are not UTF-8, a word longer than a row, and nothing at
// all. The euro sign's literal ends before "5, " because a hex escape takes every hex digit that
// follows, so "\xAC5" would be read as one escape.
const Text Texts[] = {
    {"utf8_paragraphs", "\xEF\xBB\xBF# Title\n\n" + Words(60) + "\n\n- " + Words(40) + "\n"},
    {"typography",
     "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x94 caf\xC3\xA9, \xE2\x82\xAC"
     "5, "
     "\xEF\xAC\x81le \xE2\x86\x92 \xE4\xB8\xAD\r\n\tTabbed\r\n"},
    {"cp437_and_form_feed", "\xC9\xCD\xCD\xBB\r\n\xBA\x82t\x82\xBA\r\n\f\r\nPage two\r\n\x1A"},
    {"long_word_and_lone_cr", std::string(170, 'x') + "\rend"},
    {"empty", ""},
};

// The identity: quillet make writes byte for byte what quilgen writes of the
// prepared DOS text; quillet text gives the prepared lines back, both ways.
TEST_F(QuilletCli, MakeIsQuilgenOnThePreparedTextAndTextGivesItBack) {
  // The ASSERT lines leave the whole test, not just this round, so a failure there also skips the
  // texts that remain.
  for (const Text& text : Texts) {
    SCOPED_TRACE(text.name);
    WriteFile(path("in.txt"), text.bytes);
    // $4E is 4 * 16 + 14 = 78, the same colour quilgen gets below in decimal. With two different
    // colours the programs could not be equal byte for byte.
    const ProcessResult made = runQuillet({"make", "in.txt", "-o", "OUT.COM", "--colour", "$4E"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;

    // The default options here have to match a make run without layout options; an option added to
    // one side needs its counterpart on the other.
    const tp::PreparedText prepared = tp::PrepareText(text.bytes, {});
    WriteFile(path("PREP.TXT"), tp::DosText(prepared.lines));
    const ProcessResult quilgen = RunProcess({QUILGEN_PATH, "PREP.TXT", "78"}, inDirectory());
    ASSERT_EQ(quilgen.exitCode, 0) << quilgen.standardError;
    // quilgen is given no output name and derives PREP.com from PREP.TXT, with the extension in
    // small letters.
    EXPECT_EQ(ReadFile(path("OUT.COM")), ReadFile(path("PREP.com")));

    const ProcessResult back = runQuillet({"text", "OUT.COM"});
    EXPECT_EQ(back.exitCode, 0) << back.standardError;
    EXPECT_EQ(back.standardOutput, utf8Text(prepared.lines));
    // Without --dos the text comes out as UTF-8; with it the bytes must equal the DOS text that
    // quilgen was given.
    const ProcessResult dos = runQuillet({"text", "OUT.COM", "--dos", "-o", "BACK.TXT"});
    EXPECT_EQ(dos.exitCode, 0) << dos.standardError;
    EXPECT_EQ(ReadFile(path("BACK.TXT")), tp::DosText(prepared.lines));
  }
}

TEST_F(QuilletCli, ReportsOneSummaryLineThenEachLossyChange) {
  // Positions in the report count characters, not bytes: the ő is the 6th character of its line
  // but starts at the 7th byte, since é takes two. The é itself is in code page 437 and so is not
  // reported.
  WriteFile(path("notes.txt"), "caf\xC3\xA9 \xC5\x91\n" + Words(30) + "\n\xE2\x82\xAC\n");
  // Code page 437 asked for: auto would take 852, which has the ő.
  const ProcessResult result = runQuillet({"make", "notes.txt", "--codepage", "437"});
  ASSERT_EQ(result.exitCode, 0);
  // The report goes to standard error even on success, which keeps standard output free for a
  // program written with -o -.
  EXPECT_EQ(result.standardOutput, "");
  // The Viewer's 1350 bytes, 7 for the first line, 110 for the paragraph's two
  // rows (108 characters, the blank between them dropped), 4 for "EUR".
  EXPECT_EQ(result.standardError,
            "NOTES.com: 4 lines, 1,471 bytes, 2% of the limit; code page 437, as asked; 1 line "
            "wrapped, 2 characters replaced\n"
            "notes.txt:1:6: warning: U+0151 \"\xC5\x91\" became \"o\"\n"
            "notes.txt:3:1: warning: U+20AC \"\xE2\x82\xAC\" became \"EUR\"\n");
  EXPECT_EQ(ReadFile(path("NOTES.com")).size(), 1471u);

  // --quiet drops the warnings as well as the summary.
  EXPECT_EQ(runQuillet({"make", "notes.txt", "--codepage", "437", "--quiet"}).standardError, "");
}

TEST_F(QuilletCli, ShowsAtMostTwentyChangesThenTheirCount) {
  std::string euros;
  // All 25 signs stand on one line, so the nth change is reported at column n of the source,
  // although each sign grows to three letters in the program. Columns 1 to 20 are listed, and 25 -
  // 20 = 5 are left for the closing count.
  for (int i = 0; i < 25; ++i) euros += "\xE2\x82\xAC";
  WriteFile(path("t.txt"), euros);
  const ProcessResult result = runQuillet({"make", "t.txt"});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardError.find("t.txt:1:20: warning:"), std::string::npos);
  EXPECT_EQ(result.standardError.find("t.txt:1:21: warning:"), std::string::npos);
  EXPECT_NE(result.standardError.find("t.txt: warning: 5 more changes like these\n"),
            std::string::npos);
}

TEST_F(QuilletCli, StrictRefusesALossyChangeAndWritesNothing) {
  WriteFile(path("t.txt"),
            "plain\nfa\xC3\xA7"
            "ade \xE2\x80\x94 ok\n");
  const ProcessResult result = runQuillet({"make", "t.txt", "--strict"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            "t.txt:2:8: error: U+2014 \"\xE2\x80\x94\" became \"--\"\n"
            "quillet make: 1 lossy change with --strict; nothing written\n");
  // The program's name comes from the text's: t.txt gives T.com, capitals for the name and small
  // letters for the extension.
  EXPECT_FALSE(exists("T.com"));
  // Exact characters alone (ç is in code page 437) pass.
  WriteFile(path("t.txt"),
            "fa\xC3\xA7"
            "ade\n");
  EXPECT_EQ(runQuillet({"make", "t.txt", "--strict"}).exitCode, 0);
  EXPECT_TRUE(exists("T.com"));
}

TEST_F(QuilletCli, ColoursByNumberAndNameAndTheirRefusals) {
  WriteFile(path("t.txt"), "x\n");
  // The same attribute can be written in several ways: 78 in decimal and yellow-on-red both give
  // 4Eh, background 4 (red) in the high half and foreground 14 (yellow) in the low half.
  for (const auto& [colour, stored] : std::vector<std::pair<std::string, uint8_t>>{
           {"0x1F", 0x1F}, {"78", 0x4E}, {"yellow-on-red", 0x4E}, {"$70", 0x70}}) {
    // Each run replaces the T.com of the one before. The ASSERT stops the test if a run fails, so
    // the byte below is not read from an older program.
    ASSERT_EQ(runQuillet({"make", "t.txt", "--colour", colour}).exitCode, 0) << colour;
    EXPECT_EQ(static_cast<uint8_t>(ReadFile(path("T.com"))[layout::ColorByteOffset]), stored);
  }
  // 159 is 9Fh: 9 for the light blue background and 15 for white. A background above 7 sets bit 7,
  // which earns a note but not a refusal.
  const ProcessResult bright = runQuillet({"make", "t.txt", "--colour", "white-on-light-blue"});
  EXPECT_EQ(bright.exitCode, 0);
  EXPECT_NE(bright.standardError.find("note: colour 159 (white-on-light-blue) has bit 7 set"),
            std::string::npos);

  // The accepted colours left a T.com behind; without this the checks below that none exists would
  // fail.
  fs::remove(path("T.com"));
  // These fail for different reasons: a malformed number, an unknown colour name, text and
  // background of the same colour (0 is black on black), and a number too large for one byte.
  for (const std::string colour : {"1Fx", "pink-on-blue", "blue-on-blue", "0", "300"}) {
    const ProcessResult result = runQuillet({"make", "t.txt", "--colour", colour});
    EXPECT_EQ(result.exitCode, 1) << colour;
    // Counting newlines holds a refusal to exactly one line, whatever its wording.
    EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
        << result.standardError;
    EXPECT_FALSE(exists("T.com")) << colour;
  }
}

TEST_F(QuilletCli, BadOptionsAreOneLineAndExitCodeOne) {
  WriteFile(path("t.txt"), "x\n");
  // The first element spells out its type because the compiler cannot deduce the list's element
  // type from bare nested braces.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"make", "t.txt", "--width", "90"},
        {"make"},
        {"make", "t.txt", "--encoding", "ebcdic"},
        {"make", "t.txt", "--cut", "--width", "40"},
        {"text"},
        {"info", "a", "b"}}) {
    const ProcessResult result = runQuillet(words);
    EXPECT_EQ(result.exitCode, 1) << words[0];
    EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
        << result.standardError;
    // One form: the program and the subcommand.
    EXPECT_TRUE(result.standardError.starts_with("quillet " + words[0] + ": "))
        << result.standardError;
  }
  // Checked once after the loop: had one of the refused make runs written its program, it would
  // still be here.
  EXPECT_FALSE(exists("T.com"));
  // A number with a fraction is refused whole, not read as 12.
  EXPECT_EQ(runQuillet({"make", "t.txt", "--width", "12.5"}).standardError,
            "quillet make: --width: '12.5' is not a whole number from 1 to 80 (quillet make --help "
            "explains)\n");
  EXPECT_EQ(runQuillet({"make", "--help"}).exitCode, 0);
}

// "-" is standard input for the text or the program, and standard output for
// the program, as iconv, fmt and pandoc take it.
TEST_F(QuilletCli, StandardInputAndStandardOutput) {
  WriteFile(path("notes.txt"), "hello\nworld\n");
  ASSERT_EQ(runQuillet({"make", "notes.txt", "-o", "NOTES.COM"}).exitCode, 0);
  // Kept as the reference: the same text must give the same program whether it comes from a file
  // or a pipe, and whether it goes to a file or to standard output.
  const std::string program = ReadFile(path("NOTES.COM"));

  // The path macro is a string literal that joins its neighbours, and the single quotes keep a
  // path with blanks in one piece for the shell.
  const ProcessResult piped = shell("cat notes.txt | '" QUILLET_PATH "' make - -o PIPED.COM");
  EXPECT_EQ(piped.exitCode, 0) << piped.standardError;
  EXPECT_EQ(ReadFile(path("PIPED.COM")), program);

  const ProcessResult out = shell("'" QUILLET_PATH "' make notes.txt -o - > OUT.COM");
  EXPECT_EQ(out.exitCode, 0) << out.standardError;
  // The summary names the stream where a file name would stand. Each line costs a length byte and
  // its characters: 1,350 + 6 + 6 = 1,362.
  EXPECT_TRUE(out.standardError.starts_with("standard output: 2 lines, 1,362 bytes"))
      << out.standardError;
  EXPECT_EQ(ReadFile(path("OUT.COM")), program);

  const ProcessResult text = shell("'" QUILLET_PATH "' text - < NOTES.COM");
  EXPECT_EQ(text.exitCode, 0) << text.standardError;
  EXPECT_EQ(text.standardOutput, "hello\nworld\n");
  const ProcessResult info = shell("'" QUILLET_PATH "' info - < NOTES.COM");
  EXPECT_TRUE(info.standardOutput.starts_with("standard input\n  lines:        2\n"))
      << info.standardOutput;

  // What cannot be: a program name from standard input, parts on standard output.
  for (const auto& [command, message] : std::vector<std::pair<std::string, std::string>>{
           {"make - < notes.txt",
            "quillet make: standard input has no name to give the program: name it with -o "
            "NAME.COM\n"},
           {"make notes.txt -o - --split",
            "quillet make: --split writes several files: it cannot write them to standard "
            "output\n"}}) {
    // Standard output is thrown away so that a program written there by mistake would not mix with
    // the message under test.
    const ProcessResult refused = shell("'" QUILLET_PATH "' " + command + " > /dev/null");
    EXPECT_EQ(refused.exitCode, 1) << command;
    EXPECT_EQ(refused.standardError, message);
  }
}

// A refusal says what is wrong in the user's terms, in one form: the program
// and the subcommand.
TEST_F(QuilletCli, RefusalsNameWhatIsWrong) {
  WriteFile(path("notes.txt"), "x\n");
  fs::create_directory(path("tmp"));
  // The prefix shows how far the command line was understood: "quillet:" alone while no valid
  // subcommand is known, "quillet make:" or "quillet text:" after that. The whole message is
  // compared, so a change of wording has to be made here too.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"mkae", "x"},
       "quillet: unknown subcommand 'mkae': make, text, info, view or shot (--help explains)\n"},
      {{},
       "quillet: a subcommand is required: make, text, info, view or shot (quillet --help "
       "explains)\n"},
      {{"make", "notes.txt", "--width", "abc"},
       "quillet make: --width: 'abc' is not a whole number from 1 to 80 (quillet make --help "
       "explains)\n"},
      {{"make", "notes.txt", "-o", "tmp"},
       "quillet make: 'tmp' is a folder: name the program in it, as tmp/NOTES.COM\n"},
      {{"make", "-x.txt"},
       "quillet make: unknown option '-x.txt'; a file whose name begins with - is given after -- "
       "(quillet make -- -x.txt) or as ./-x.txt\n"},
      {{"text", "-q"},
       "quillet text: unknown option '-q'; a file whose name begins with - is given after -- "
       "(quillet text -- -q) or as ./-q\n"},
  };
  for (const auto& [words, message] : cases) {
    const ProcessResult result = runQuillet(words);
    EXPECT_EQ(result.exitCode, 1) << message;
    EXPECT_EQ(result.standardError, message);
  }
  // After "--" a name that begins with "-" is a name.
  WriteFile(path("-x.txt"), "x\n");
  // The option has to come before "--", since what follows it is taken as a name.
  EXPECT_EQ(runQuillet({"make", "-o", "X.COM", "--", "-x.txt"}).exitCode, 0);
  EXPECT_EQ(runQuillet({"make", "./-x.txt", "-o", "Y.COM"}).exitCode, 0);
}

// A text that is not UTF-8 is read as the single-byte code page its bytes
// suggest, and the report says which and why; a guess is a warning that
// --strict refuses.
TEST_F(QuilletCli, NotUtf8IsReadAsTheCodePageItsBytesSuggest) {
  // The ñ is the 6th character, hence 1:6 in the note. F1h, F3h and E9h are the three bytes
  // counted as Latin-1 letters; with none counted for code page 437 the choice is no guess, and
  // --strict lets it pass.
  WriteFile(path("latin.txt"), "El ni\xF1o s\xF3n caf\xE9\n");
  const ProcessResult latin = runQuillet({"make", "latin.txt", "-o", "L.COM", "--strict"});
  ASSERT_EQ(latin.exitCode, 0) << latin.standardError;
  EXPECT_NE(latin.standardError.find("latin.txt:1:6: note: not UTF-8 from here on, so the text "
                                     "was read as Latin-1, since 3 bytes read as its letters and 0 "
                                     "as letters or box drawing of code page 437 (--encoding "
                                     "chooses another)\n"),
            std::string::npos)
      << latin.standardError;
  EXPECT_EQ(runQuillet({"text", "L.COM"}).standardOutput,
            "El ni\xC3\xB1o s\xC3\xB3n caf\xC3\xA9\n");

  // In Windows-1252 93h, 94h and 96h are curly quotes and an en dash, which become plain ASCII in
  // the program. Code page 437 would have read them as ô, ö and û.
  WriteFile(path("quotes.txt"), "\x93quoted\x94 \x96 ok\n");
  ASSERT_EQ(runQuillet({"make", "quotes.txt", "-o", "Q.COM"}).exitCode, 0);
  EXPECT_EQ(runQuillet({"text", "Q.COM"}).standardOutput, "\"quoted\" - ok\n");

  // B1h is the plus-minus sign in Latin-1 and a shade block in code page 437, a letter in neither,
  // so the choice has too little to rest on and is reported as a guess.
  WriteFile(path("sign.txt"), "x \xB1 y\n");
  const ProcessResult guess = runQuillet({"make", "sign.txt", "-o", "S.COM"});
  EXPECT_EQ(guess.exitCode, 0);
  EXPECT_NE(guess.standardError.find("sign.txt:1:3: warning: not UTF-8 from here on, so the text "
                                     "was read as Latin-1, a guess: "),
            std::string::npos)
      << guess.standardError;
  // Removed so that the check at the end shows what the strict run did, not what the run before it
  // left.
  fs::remove(path("S.COM"));
  const ProcessResult strict = runQuillet({"make", "sign.txt", "-o", "S.COM", "--strict"});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.standardError.find("sign.txt:1:3: error: not UTF-8"), std::string::npos);
  EXPECT_NE(strict.standardError.find(
                "quillet make: the text's encoding is a guess with --strict; nothing written\n"),
            std::string::npos);
  EXPECT_FALSE(exists("S.COM"));
}

TEST_F(QuilletCli, OutputNamesMustBeDosProgramNames) {
  WriteFile(path("my notes.txt"), "x\n");
  // Without -o the name is derived from the text's, and the blank in it is what DOS cannot take.
  const ProcessResult unnamed = runQuillet({"make", "my notes.txt"});
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_NE(unnamed.standardError.find("'MY NOTES.com' is not a name DOS can run"),
            std::string::npos);
  // The rule holds for names given with -o too: the extension must be .COM, and TOOLONGNAME has 11
  // letters where 8 are allowed.
  EXPECT_EQ(runQuillet({"make", "my notes.txt", "-o", "notes.txt"}).exitCode, 1);
  EXPECT_EQ(runQuillet({"make", "my notes.txt", "-o", "TOOLONGNAME.COM"}).exitCode, 1);
  // DOS would open the device: the program would go to the screen, nowhere, or
  // to the printer.  As quilgen refuses them, before anything is created.
  for (const std::string device : {"CON.COM", "nul.com", "Aux.COM", "LPT1.COM", "CLOCK$.COM"}) {
    // The extension does not help, because DOS looks at the part before the dot alone, in capitals
    // or small letters. The message repeats that part as the user typed it.
    const ProcessResult result = runQuillet({"make", "my notes.txt", "-o", device});
    EXPECT_EQ(result.exitCode, 1) << device;
    EXPECT_NE(result.standardError.find("'" + device + "' is not a name DOS can run: " +
                                        device.substr(0, device.find('.')) + " is a DOS device"),
              std::string::npos)
        << result.standardError;
  }
  WriteFile(path("con.txt"), "x\n");
  // A device name that comes from the text's own name is refused in the same way.
  EXPECT_NE(
      runQuillet({"make", "con.txt"}).standardError.find("'CON.com' is not a name DOS can run"),
      std::string::npos);
  fs::remove(path("con.txt"));
  fs::create_directory(path("dos"));
  // Only the last part of the path has to be a DOS program name; the folder before it is the
  // host's.
  EXPECT_EQ(runQuillet({"make", "my notes.txt", "-o", "dos/notes.com"}).exitCode, 0);
  EXPECT_TRUE(exists("dos/notes.com"));
  // None of the refused runs above left a file, not even an empty one.
  EXPECT_EQ(files(), (std::vector<std::string>{"dos", "my notes.txt"}));
}

TEST_F(QuilletCli, RefusesToWriteOverTheTextItself) {
  // The text bears a valid program name, so the name check passes and only the comparison of input
  // with output can stop the run.
  WriteFile(path("NOTES.COM"), "a text named like a program\n");
  const ProcessResult result = runQuillet({"make", "NOTES.COM", "-o", "NOTES.COM"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            "quillet make: 'NOTES.COM' is the text itself; nothing written\n");
  EXPECT_EQ(ReadFile(path("NOTES.COM")), "a text named like a program\n");
}

// Lines of 79 characters, each record 80 bytes: the count that reaches size.
std::string LinesFilling(uint32_t size) {
  std::string text;
  const std::string line(79, 'x');
  // Stops at the last whole line that still fits, so the result may fall short of size: for 20,000
  // it is (20,000 - 1,350) / 80 = 233 lines, a program of 19,990 bytes.
  for (uint32_t at = layout::TemplateSize; at + 80 <= size; at += 80) text += line + "\n";
  return text;
}

TEST_F(QuilletCli, TooLargeIsRefusedBeforeAnythingIsWritten) {
  // 1350 + 790 * 80 = 64,550; one line of 217 characters more wraps to two
  // records, 80 + 139 bytes: 64,769, one byte over.
  std::string text =
      LinesFilling(64550) + std::string(79, 'y') + " " + std::string(137, 'z') + "\n";
  WriteFile(path("big.txt"), text);
  // An older program under the output's name, to show that the refusal comes before the file is
  // touched.
  WriteFile(path("BIG.com"), "old");
  const ProcessResult result = runQuillet({"make", "big.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            "quillet make: BIG.com would be 64,769 bytes, over the limit of 64,768: 1 byte must go"
            " (or use --split)\n");
  EXPECT_EQ(ReadFile(path("BIG.com")), "old");

  // One character less is exactly the limit.
  text = LinesFilling(64550) + std::string(79, 'y') + " " + std::string(136, 'z') + "\n";
  // 136 z's are still too long for one row, so they cost two length bytes: 64,550 + 80 + 136 + 2 =
  // 64,768.
  WriteFile(path("big.txt"), text);
  const ProcessResult fits = runQuillet({"make", "big.txt"});
  EXPECT_EQ(fits.exitCode, 0) << fits.standardError;
  // The limit itself is allowed. This run also replaces the "old" file, so make overwrites an
  // existing program without being asked.
  EXPECT_EQ(ReadFile(path("BIG.com")).size(), layout::MaxGeneratedFileSize);
  EXPECT_NE(fits.standardError.find("64,768 bytes, 100% of the limit"), std::string::npos);

  // --split leaves a text that fits as one program, and splits one a byte over.
  fs::remove(path("BIG.com"));
  ASSERT_EQ(runQuillet({"make", "big.txt", "--split"}).exitCode, 0);
  // A text that fits keeps its plain name, with no part number, even with --split.
  EXPECT_EQ(files(), (std::vector<std::string>{"BIG.com", "big.txt"}));
  // Has to go before the next run, or the old BIG.com would appear beside the two parts in the
  // listing.
  fs::remove(path("BIG.com"));
  text = LinesFilling(64550) + std::string(79, 'y') + " " + std::string(137, 'z') + "\n";
  WriteFile(path("big.txt"), text);
  ASSERT_EQ(runQuillet({"make", "big.txt", "--split"}).exitCode, 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"BIG1.com", "BIG2.com", "big.txt"}));
}

TEST_F(QuilletCli, SplitWritesPartsWithinTheLimitThatNameTheNext) {
  // Paragraphs of 10 lines apart from each other by blank lines: 150,000 bytes.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; text.size() < 150000; ++i) {
    const std::string line = "line " + std::to_string(i) + " " + std::string(70, 'x');
    text += line + "\n";
    lines.push_back(line);
    if (i % 10 == 9) {
      text += "\n";
      lines.emplace_back();
    }
  }
  WriteFile(path("manual.txt"), text);
  const ProcessResult result = runQuillet({"make", "manual.txt", "--split"});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  // A part has 64,768 - 1,350 = 63,418 bytes for its records, so some 150,000 bytes need three.
  // The part number is put after the name, here 6 letters and a digit.
  EXPECT_EQ(files(),
            (std::vector<std::string>{"MANUAL1.com", "MANUAL2.com", "MANUAL3.com", "manual.txt"}));
  std::vector<std::string> joined;
  for (int part = 1; part <= 3; ++part) {
    const std::string name = "MANUAL" + std::to_string(part) + ".com";
    EXPECT_LE(ReadFile(path(name)).size(), layout::MaxGeneratedFileSize) << name;
    const ProcessResult back = runQuillet({"text", name});
    ASSERT_EQ(back.exitCode, 0);
    std::vector<std::string> partLines;
    std::istringstream in(back.standardOutput);
    for (std::string line; std::getline(in, line);) partLines.push_back(line);
    // Every part but the last ends with a line added by --split, which is not part of the text and
    // is taken off before joining. It says .COM although the file ends in .com; DOS does not tell
    // them apart.
    if (part < 3) {
      EXPECT_EQ(partLines.back(), "Continued in MANUAL" + std::to_string(part + 1) + ".COM.");
      partLines.pop_back();
      // This blank line belongs to the text, so it stays in partLines and is counted in the
      // comparison at the end.
      EXPECT_EQ(partLines.back(), "") << "a part ends at a blank line";
    }
    joined.insert(joined.end(), partLines.begin(), partLines.end());
  }
  // Equality in order shows that nothing was lost, repeated or moved at the joins.
  EXPECT_EQ(joined, lines);
}

TEST_F(QuilletCli, AFailedWriteLeavesTheOldFileAndNoPartialOne) {
  // The program would be 19,990 bytes, well over the limit of 8 blocks set below, whether the
  // shell counts blocks of 512 or 1,024 bytes.
  WriteFile(path("t.txt"), LinesFilling(20000));
  WriteFile(path("T.com"), "old");
  // The file-size limit makes the write fail part way, as a full disk would.
  const ProcessResult result =
      shell("trap '' XFSZ; ulimit -f 8; exec '" QUILLET_PATH "' make t.txt");
  // Going over the limit normally kills a process with SIGXFSZ. The shell ignores that signal, and
  // exec passes this on, so the write returns an error that quillet can report. Because of exec,
  // the exit code is quillet's own.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.standardError.find("quillet make: cannot write 'T.com': File too large"),
            std::string::npos)
      << result.standardError;
  EXPECT_EQ(ReadFile(path("T.com")), "old");
  // A temporary file left beside the target would show up here as a third name.
  EXPECT_EQ(files(), (std::vector<std::string>{"T.com", "t.txt"}));
}

// A named pipe or a device is written as it is, never replaced by a plain file (a
// rename over /dev/null as root would leave the machine without it); a link stays
// a link and the file it names gets the bytes.
TEST_F(QuilletCli, WritesThroughPipesAndLinksWithoutReplacingThem) {
  WriteFile(path("old.txt"), "First line\r\n");
  ASSERT_EQ(RunProcess({QUILGEN_PATH, "old.txt"}, inDirectory()).exitCode, 0);
  // The reader starts first, in the background, because opening a pipe for writing blocks until
  // someone reads it. The timeout ends the reader should nothing arrive, wait lets got.txt be
  // complete before it is checked, and test -p confirms that the pipe is still a pipe.
  const ProcessResult piped =
      shell("mkfifo out.pipe && { timeout 10 cat out.pipe > got.txt & } && '" QUILLET_PATH
            "' text OLD.com -o out.pipe && wait && test -p out.pipe");
  EXPECT_EQ(piped.exitCode, 0) << piped.standardError;
  EXPECT_EQ(ReadFile(path("got.txt")), "First line\n");

  WriteFile(path("real.txt"), "old");
  // The link's target is relative and so is looked up in the link's own folder.
  ASSERT_EQ(symlink("real.txt", path("link.txt").c_str()), 0);
  const ProcessResult linked = runQuillet({"text", "OLD.com", "-o", "link.txt"});
  EXPECT_EQ(linked.exitCode, 0) << linked.standardError;
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(ReadFile(path("real.txt")), "First line\n");
}

TEST_F(QuilletCli, TextReadsAFileMadeByQuilgen) {
  WriteFile(path("old.txt"), "First line\r\n\r\nThird \x82t\x82\r\n");
  ASSERT_EQ(RunProcess({QUILGEN_PATH, "old.txt"}, inDirectory()).exitCode, 0);
  const ProcessResult result = runQuillet({"text", "OLD.com"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "First line\n\nThird \xC3\xA9t\xC3\xA9\n");
  const ProcessResult info = runQuillet({"info", "OLD.com"});
  EXPECT_EQ(info.exitCode, 0);
  // quilgen was given no colour, so 31 is its default: 1Fh, background 1 (blue) and foreground 15
  // (white).
  EXPECT_EQ(info.standardOutput,
            "OLD.com\n"
            "  lines:        3\n"
            "  colour:       31 ($1F), white-on-blue\n"
            "  size:         1,373 bytes, 2% of the limit of 64,768\n"
            "  code page:    437, or the one it was made in without its font\n"
            "  longest line: 10 characters\n"
            "  viewer:       the one this quillet writes\n");
}

TEST_F(QuilletCli, TextRefusesAFileThatIsNotGenerated) {
  WriteFile(path("short.com"), "\xB4\x4C\xCD\x21");
  // Longer than the 1,350 bytes of the Viewer, so its size alone does not rule it out and the
  // marker has to be looked for. The four bytes of short.com are fewer than the Viewer itself.
  WriteFile(path("plain.com"), std::string(2000, 'x'));
  for (const std::string name : {"short.com", "plain.com", "missing.com"}) {
    const ProcessResult result = runQuillet({"text", name});
    EXPECT_EQ(result.exitCode, 1) << name;
    // Nothing may reach standard output, where a pipeline would take it for the text.
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
        << result.standardError;
  }
  EXPECT_NE(runQuillet({"text", "plain.com"}).standardError.find("no line-count marker"),
            std::string::npos);

  // Nor is a program written over with its own text.
  WriteFile(path("t.txt"), "x\n");
  ASSERT_EQ(runQuillet({"make", "t.txt"}).exitCode, 0);
  const std::string program = ReadFile(path("T.com"));
  const ProcessResult over = runQuillet({"text", "T.com", "-o", "T.com"});
  EXPECT_EQ(over.exitCode, 1);
  EXPECT_EQ(over.standardError, "quillet text: 'T.com' is the program itself; nothing written\n");
  EXPECT_EQ(ReadFile(path("T.com")), program);
}

TEST_F(QuilletCli, TextGivesWhatIsThereOfAnIncompleteFile) {
  WriteFile(path("t.txt"), "one\ntwo\nthree\n");
  ASSERT_EQ(runQuillet({"make", "t.txt"}).exitCode, 0);
  const std::string whole = ReadFile(path("T.com"));

  // Cut inside the third record.
  WriteFile(path("CUT.COM"), whole.substr(0, whole.size() - 2));
  ProcessResult result = runQuillet({"text", "CUT.COM"});
  // 3 tells an incomplete file from a refusal, which is 1: the text that could be read is still
  // written out. The last record promises 5 characters, but two are cut off, so "thr" is what
  // remains.
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.standardOutput, "one\ntwo\nthr\n");
  EXPECT_NE(result.standardError.find("warning: 'CUT.COM' is incomplete: the file ends inside "
                                      "line 3 of 3"),
            std::string::npos)
      << result.standardError;

  // The line count never filled in, as a Generator stopped part way leaves it.
  std::string unfinished = whole;
  // The line count takes two bytes, and FFh in both stands for a count not yet filled in. The
  // records themselves are whole, so all three lines can be read without it.
  unfinished[layout::LineCountOffset] = unfinished[layout::LineCountOffset + 1] = '\xFF';
  WriteFile(path("RUN.COM"), unfinished);
  result = runQuillet({"text", "RUN.COM"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.standardOutput, "one\ntwo\nthree\n");
  EXPECT_NE(result.standardError.find("the line count was never filled in"), std::string::npos);
  EXPECT_EQ(runQuillet({"info", "RUN.COM"}).exitCode, 3);
}

// Every word of the text, in order, as whitespace separates them.
std::vector<std::string> WordsOf(const std::string& text) {
  // Runs of blanks and line ends count as one separator, so new line breaks and changed indents
  // make no difference to the comparison.
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(QuilletCli, LicencesAsShippedShowEveryWordWithinTheScreen) {
  for (const std::string licence : {"GPL-3", "Apache-2.0"}) {
    const std::string licenceFile = "/usr/share/common-licenses/" + licence;
    // The skip leaves the whole test, so when the first licence is missing the second is not tried
    // either.
    if (!fs::exists(licenceFile)) GTEST_SKIP() << licenceFile << " is not on this machine";
    SCOPED_TRACE(licence);
    const ProcessResult made = runQuillet({"make", licenceFile, "-o", "LICENCE.COM"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    const ProcessResult back = runQuillet({"text", "LICENCE.COM"});
    ASSERT_EQ(back.exitCode, 0);
    std::istringstream in(back.standardOutput);
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
    // A word broken across two rows would count as two and fail here, so this also shows that
    // lines are wrapped only between words.
    EXPECT_EQ(WordsOf(back.standardOutput), WordsOf(ReadFile(licenceFile)));
  }
}

}  // namespace
}  // namespace quillet

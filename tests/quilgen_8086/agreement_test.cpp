// QUILGEN.COM on the emulated PC does what the core does on the same drive:
// the same files, screen, standard output and exit code, for the words of the
// command line, the names, the texts, the size limit, the refusals and
// Ctrl-Break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "two_runs.hpp"

namespace quillet::quilgen_8086 {
namespace {

// A string literal passed here ends at its first NUL, because string_view measures it that way. A
// text with a NUL inside has to come as a std::string with its length given, as in the case of the
// control characters. Bytes 80h to FFh keep their values in the conversion.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Lines of the given length, CR LF after each.
std::vector<uint8_t> Lines(int count, int length = 10) {
  std::vector<uint8_t> text;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < length; ++k) text.push_back(static_cast<uint8_t>('a' + (i + k) % 26));
    text.push_back('\r');
    text.push_back('\n');
  }
  return text;
}

// Names count from the root, without a drive letter or a leading backslash. The cases list a
// folder by itself besides the files in it: DOCS\README.TXT comes with DOCS, and WORK\TEXT comes
// with WORK.
pcsim::DriveSettings Drive(std::vector<pcsim::DriveFile> files,
                           std::vector<std::string> directories = {},
                           std::string currentDirectory = "") {
  pcsim::DriveSettings drive;
  drive.files = std::move(files);
  drive.directories = std::move(directories);
  drive.currentDirectory = std::move(currentDirectory);
  return drive;
}

// The usual drive: one writable text in the root and nothing in the way of the output. It must
// stay the first file of the drive, because Growing changes files[0].
pcsim::DriveSettings Notes(std::vector<uint8_t> text = Bytes("one\r\ntwo\r\n")) {
  return Drive({{"NOTES.TXT", std::move(text), false}});
}

struct Case {
  // Free text for the failure message and no part of the run. The suites give no name function, so
  // GoogleTest numbers the cases and blanks or signs are allowed here.
  std::string what;
  GeneratorRun run;
};

// The tail is what follows the program's name on the command line, including the blank or tab in
// front of the first word. Without a call number the run has no Ctrl-Break.
Case C(std::string what, std::string tail, pcsim::DriveSettings drive,
       std::optional<unsigned> breakAfterCall = std::nullopt) {
  return {std::move(what), {std::move(tail), std::move(drive), breakAfterCall}};
}

// GoogleTest calls this through argument-dependent lookup, so a message names the case and does
// not print its drive, whose text may have thousands of lines.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class Agreement : public ::testing::TestWithParam<Case> {};

TEST_P(Agreement, SameFilesScreenOutputAndExitCode) {
  const GeneratorRun& run = GetParam().run;
  // Both runs start from the same GeneratorRun. The host's outcome is the expected value, so no
  // case states a result of its own; a mistake that the core and QUILGEN.COM share would not show
  // here.
  const RunOutcome host = RunOnHost(run);
  const EmulatedRun emulated = RunOnEmulatedPc(run);
  // Only a program that ended by itself has an outcome to compare. For another stop the message
  // gives the fault's detail and its CS:IP in hexadecimal, and the comparison is left out.
  ASSERT_EQ(emulated.report.stop, pcsim::Stop::Exited)
      << emulated.report.faultDetail << " at " << std::hex << emulated.report.faultCs << ":"
      << emulated.report.faultIp;
  EXPECT_EQ(emulated.outcome, host);
}

// The words of the command line, on a drive with one text.
INSTANTIATE_TEST_SUITE_P(
    Words, Agreement,
    ::testing::Values(
        C("no word", "", Notes()), C("blanks only", "   ", Notes()), C("? alone", " ?", Notes()),
        C("/? is a name", " /?", Notes()), C("? and more is a name", " ? /e", Notes()),
        C("one word", " notes.txt", Notes()), C("tab between words", "\tnotes.txt\t/e", Notes()),
        C("/E", " notes.txt /E", Notes()), C("/T", " notes.txt /T", Notes()),
        C("-e is no switch", " notes.txt -e", Notes()),
        C("/ee is no switch", " notes.txt /ee", Notes()), C("-1", " notes.txt -1", Notes()),
        C("$1f", " notes.txt $1f", Notes()), C("+31", " notes.txt +31", Notes()),
        C("300", " notes.txt 300", Notes()), C("256", " notes.txt 256", Notes()),
        C("2147483647", " notes.txt 2147483647", Notes()),
        C("-2147483647", " notes.txt -2147483647", Notes()),
        C("2147483648", " notes.txt 2147483648", Notes()),
        C("268435456", " notes.txt 268435456", Notes()),
        C("2684354560", " notes.txt 2684354560", Notes()),
        C("$FFFFFFFF", " notes.txt $FFFFFFFF", Notes()),
        C("$0FFFFFFFF", " notes.txt $0FFFFFFFF", Notes()),
        C("$100000000", " notes.txt $100000000", Notes()),
        C("$aBcDeF", " notes.txt $aBcDeF", Notes()), C("$G", " notes.txt $G", Notes()),
        C("$ alone", " notes.txt $", Notes()), C("+ alone", " notes.txt +", Notes()),
        C("- alone", " notes.txt -", Notes()), C("-$1F", " notes.txt -$1F", Notes()),
        C("1F", " notes.txt 1F", Notes()), C("0x1F", " notes.txt 0x1F", Notes()),
        C("/x", " notes.txt /x", Notes()), C("/e 31", " notes.txt /e 31", Notes()),
        C("31 /E", " notes.txt 31 /E", Notes()), C("/t abc", " notes.txt /t abc", Notes()),
        C("abc /T", " notes.txt abc /T", Notes()), C("/e /t", " notes.txt /e /t", Notes()),
        C("/e 0x1F", " notes.txt /e 0x1F", Notes()), C("/x 31", " notes.txt /x 31", Notes()),
        C("31 47", " notes.txt 31 47", Notes()), C("31 /x", " notes.txt 31 /x", Notes()),
        C("/x /y", " notes.txt /x /y", Notes()), C("four words", " notes.txt /e 31 x", Notes()),
        C("many words", " a b c d e f g h i j k l m n o p q r s t u v w x y z", Notes()),
        C("bytes 128 to 255 in a word", " notes.txt \x81\xFF", Notes()),
        C("a tail of 127 characters", " notes.txt /e " + std::string(112, 'x'), Notes())));

// The input's name, the output's name, and the files that are in their way.
INSTANTIATE_TEST_SUITE_P(
    Names, Agreement,
    ::testing::Values(
        C("missing input", " gone.txt", Notes()), C("missing folder", " none\\notes.txt", Notes()),
        C("input in a folder", " docs\\readme.txt",
          Drive({{"DOCS\\README.TXT", Lines(3)}}, {"DOCS"})),
        C("slashes and dots", " ./docs/../docs/ReadMe.Txt",
          Drive({{"DOCS\\README.TXT", Lines(3)}}, {"DOCS"})),
        C("drive and root", " c:\\docs\\readme.txt",
          Drive({{"DOCS\\README.TXT", Lines(3)}}, {"DOCS"})),
        C("drive, no separator", " C:notes.txt", Notes()),
        C("from the current folder up", " ..\\notes.txt",
          Drive({{"NOTES.TXT", Lines(2)}}, {"WORK"}, "WORK")),
        C("into the current folder", " \\notes.txt",
          Drive({{"NOTES.TXT", Lines(2)}}, {"WORK", "WORK\\TEXT"}, "WORK\\TEXT")),
        C("past the root", " ..\\..\\notes.txt", Notes()),
        C("long name cut by DOS", " longfilename.text", Drive({{"LONGFILE.TEX", Lines(2)}})),
        C("no extension", " readme", Drive({{"README", Lines(2)}})),
        C("the input itself", " notes.com", Drive({{"NOTES.COM", Lines(2)}})),
        C("the input itself, named long", " notesfile.comma", Drive({{"NOTESFIL.COM", Lines(2)}})),
        C("the input itself through the folder", " \\work\\notes.com",
          Drive({{"WORK\\NOTES.COM", Lines(2)}}, {"WORK"}, "WORK")),
        C("a .com input elsewhere", " docs\\notes.com",
          Drive({{"DOCS\\NOTES.COM", Lines(2)}}, {"DOCS"})),
        C("a device as input", " nul", Notes()),
        C("a device name for the output", " com9.txt", Drive({{"COM9.TXT", Lines(2)}})),
        C("lpt1 in other case for the output", " Lpt7", Drive({{"LPT7", Lines(2)}})),
        C("an existing output is emptied", " notes.txt",
          Drive({{"NOTES.TXT", Lines(2)}, {"NOTES.COM", Lines(900)}})),
        C("a read-only output", " notes.txt",
          Drive({{"NOTES.TXT", Lines(2)}, {"NOTES.COM", Lines(1), true}})),
        C("a folder named like the output", " notes.txt",
          Drive({{"NOTES.TXT", Lines(2)}}, {"NOTES.COM"})),
        C("a folder as input", " docs", Drive({}, {"DOCS"}))));

std::vector<uint8_t> Repeat(std::string_view piece, int times) {
  std::vector<uint8_t> text;
  // The bytes are copied, so the piece may be a view of a temporary string, as in the cases that
  // join several strings. No line ends are added; they belong to the piece.
  for (int i = 0; i < times; ++i) text.insert(text.end(), piece.begin(), piece.end());
  return text;
}

// The lines of a text, with and without /e.
INSTANTIATE_TEST_SUITE_P(
    Texts, Agreement,
    ::testing::Values(
        C("empty file", " notes.txt", Notes({})),
        C("only CR LF", " notes.txt", Notes(Bytes("\r\n"))),
        C("lone CR and LF inside", " notes.txt", Notes(Bytes("a\rb\nc\n\rd\r\r\ne"))),
        C("Ctrl-Z in a line", " notes.txt", Notes(Bytes("one\r\ntw\x1Ao\r\nthree\r\n"))),
        C("Ctrl-Z first", " notes.txt", Notes(Bytes("\x1Aone\r\n"))),
        C("no CR at all", " notes.txt", Notes(Repeat("line\n", 100))),
        C("24 lines", " notes.txt", Notes(Lines(24))),
        C("25 lines", " notes.txt", Notes(Lines(25))),
        C("60 lines", " notes.txt /e", Notes(Lines(60))),
        C("lines of 79 to 82", " notes.txt",
          Notes(Repeat(std::string(79, 'x') + "\r\n" + std::string(80, 'y') + "\r\n" +
                           std::string(81, 'z') + "\r\n",
                       3))),
        C("lines of 254 to 300", " notes.txt /e",
          Notes(Repeat(std::string(254, 'x') + "\r\n" + std::string(255, 'y') + "\r\n" +
                           std::string(256, 'z') + "\r" + std::string(300, 'w') + "\r\n",
                       2))),
        C("tabs kept", " notes.txt", Notes(Bytes("\tX\r\nA\tB\tZ\r\n\t\t\r\n"))),
        C("tabs expanded", " notes.txt /e",
          Notes(Bytes("\tX\r\nABCDEF\tX\r\nABCDEFG\tX\r\n"
                      "ABCDEFGH\tX\r\nA\tB\tZ\r\n\t\t\r\n"))),
        C("tabs at the limit", " notes.txt /T",
          Notes(Bytes(std::string(250, 'a') + "\tY\r\n" + std::string(40, '\t') + "\r\n"))),
        C("a long expanded line", " notes.txt /e", Notes(Bytes(std::string(100, 'a')))),
        C("six ^ in a line", " notes.txt", Notes(Bytes("^^^^^^\r\n^^^^^^^^^^^^\r\n"))),
        C("control characters and bytes 128 to 255", " notes.txt 7",
          Notes(Bytes(std::string("\0\x01\x07\x08\x1B\x7F\x80\xFF x\r\n", 13)))),
        C("1000 lines", " notes.txt $4E", Notes(Lines(1000, 37)))));

// The size limit, 64,768 bytes of generated file: MaxGeneratedFileSize.  With
// /e a line of 253 characters is a record of 254: 1350 + 249 of them fit.
pcsim::DriveSettings Growing(std::vector<uint8_t> text, std::vector<uint8_t> appended) {
  pcsim::DriveSettings drive = Notes(std::move(text));
  // The addition comes when the Generator first goes back to the start of the file, so the size
  // pass measures the short text and the record pass reads the long one.
  drive.files[0].appendedAtFirstRewind = std::move(appended);
  return drive;
}

// With /e, 249 lines take 249 * 254 = 63,246 bytes; with the 1350 that makes 64,596, which fits in
// 64,768. A 250th line makes 64,850 and is too much. In the case of the tabs, 31 of them expand to
// 248 columns, a record of 249, and 260 such records with the 1350 make 66,090.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Agreement,
    ::testing::Values(C("a text that just fits", " notes.txt /e", Notes(Lines(249, 253))),
                      C("one line too many", " notes.txt /e", Notes(Lines(250, 253))),
                      C("cut at 80, the same text fits", " notes.txt", Notes(Lines(250, 253))),
                      C("too large only with /e", " notes.txt /e",
                        Notes(Repeat(std::string(31, '\t') + "\r\n", 260))),
                      C("a text far too large", " notes.txt", Notes(Lines(3000, 80))),
                      // The text grows between the size pass and the record pass, which
                      // refuses it on a line of its own after "Working." and its dots.
                      C("grown past the limit between the passes", " notes.txt /e",
                        Growing(Lines(249, 253), Lines(1, 253))),
                      C("grown within the limit between the passes", " notes.txt",
                        Growing(Lines(30, 20), Lines(10, 20)))));

// Ctrl-Break after the n-th DOS call of the Generator: in the size pass, at the
// create, in the record pass, at the end.
std::vector<Case> BreakCases() {
  std::vector<Case> cases;
  // The call numbers belong to this text of 30 lines. They lie close together at the beginning and
  // again around 1400. A longer text, or one more DOS call in the Generator, moves the steps they
  // fall on, so the list then has to be chosen anew.
  for (unsigned call : {1u,  2u,  3u,  4u,    5u,    6u,    8u,    9u,    10u,   11u,
                        12u, 13u, 20u, 1360u, 1400u, 1430u, 1434u, 1437u, 1440u, 5000u}) {
    // Each case gets a drive of its own, so the files that one break leaves behind cannot reach
    // the next case.
    cases.push_back(C("after call " + std::to_string(call), " notes.txt", Notes(Lines(30)), call));
  }
  return cases;
}

// ValuesIn takes the vector that the loop built, where Values would need each case written out.
INSTANTIATE_TEST_SUITE_P(CtrlBreak, Agreement, ::testing::ValuesIn(BreakCases()));

}  // namespace
}  // namespace quillet::quilgen_8086

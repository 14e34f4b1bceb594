// The extended Viewer's print and save on the emulated PC: the printer's bytes
// with a form feed every 60 lines, a printer that is not ready reported on the
// legend row through the critical-error handler; the saved file's bytes, no
// replacing without a yes, a full disk and a failing one reported with the
// partial file removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Key;
namespace keys = pcsim::keys;

const Key P = Key::character('P');
const Key W = Key::character('W');

std::string Legend(const pcsim::RunReport& result) {
  return result.snapshots.back().page.rowText(24);
}

// The DOS text of lines first to last of NumberedLines.
std::string NumberedText(int first, int last) {
  std::string text;
  for (int line = first; line <= last; ++line) text += "Line " + std::to_string(line) + "\r\n";
  return text;
}

TEST(Print, TheWholeTextWithAFormFeedEverySixtyLines) {
  for (int count : {130, 120, 1, 0}) {
    SCOPED_TRACE(count);
    const pcsim::RunReport result =
        RunViewer(GenerateExtended(NumberedLines(count)), With({keys::PgDn, P}));
    std::string expected;
    for (int start = 0; start < count; start += 60)
      expected += NumberedText(start, std::min(start + 59, count - 1)) + "\f";
    EXPECT_EQ(result.printed, expected);
    EXPECT_EQ(result.criticalErrors, 0u);
    EXPECT_TRUE(Legend(result).starts_with(" Printed ")) << Legend(result);
    EXPECT_EQ(LinesOnRows(result.snapshots.back().page), LinesOnRows(result.snapshots[1].page));
  }
}

// Off line from the start or in the middle: the Viewer's own handler answers,
// DOS never asks over the screen (which the emulated PC would end the run at),
// and the legend row says so; the next key pages on.
TEST(Print, APrinterThatIsNotReadyIsReportedOnTheLegendRow) {
  for (uint32_t notReady : {1u, 5u, UINT32_MAX}) {
    SCOPED_TRACE(notReady);
    pcsim::MachineSettings settings = With({P, keys::PgDn});
    settings.printer.notReadyWrites = notReady;
    const pcsim::RunReport result = RunViewer(GenerateExtended(NumberedLines(100)), settings);
    ASSERT_EQ(result.stop, pcsim::Stop::WaitingForKey);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.criticalErrors, 1u);
    EXPECT_TRUE(result.snapshots[1].page.rowText(24).starts_with(
        " The printer is not ready: printing stopped"));
    EXPECT_EQ(LinesOnRows(result.snapshots.back().page), Lines(24, 47));
  }
}

pcsim::RunReport Save(const std::string& text, std::vector<Key> keys,
                      pcsim::DriveSettings drive = {}) {
  pcsim::MachineSettings settings = With(std::move(keys));
  settings.drive = std::move(drive);
  return RunViewer(GenerateExtended(text), settings);
}

TEST(Save, WritesTheTextWithCrLfInTheCurrentFolder) {
  const std::string text = MixedText();
  pcsim::DriveSettings drive;
  drive.directories = {"WORK"};
  drive.currentDirectory = "WORK";
  const pcsim::RunReport result = Save(text, {W}, drive);
  const pcsim::DriveFile* saved = result.driveFile("WORK\\TEXT.TXT");
  ASSERT_NE(saved, nullptr) << Legend(result);
  EXPECT_EQ(std::string(saved->bytes.begin(), saved->bytes.end()), text);
  EXPECT_TRUE(Legend(result).starts_with(" Saved as TEXT.TXT ")) << Legend(result);
}

TEST(Save, ALongTextInWritesOfThirtyTwoKilobytes) {
  const std::string text = NumberedLines(20000);
  ASSERT_GT(text.size(), 200'000u);
  const pcsim::RunReport result = Save(text, {W});
  const pcsim::DriveFile* saved = result.driveFile("TEXT.TXT");
  ASSERT_NE(saved, nullptr) << Legend(result);
  EXPECT_EQ(std::string(saved->bytes.begin(), saved->bytes.end()), text);
}

TEST(Save, AsksBeforeItReplacesAFile) {
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  pcsim::DriveSettings drive;
  drive.files = {{"TEXT.TXT", old, false}};
  for (Key answer : {Key::character('n'), keys::Esc, Key::character('x')}) {
    const pcsim::RunReport kept = Save(NumberedLines(30), {W, answer, keys::PgDn}, drive);
    EXPECT_EQ(kept.driveFile("TEXT.TXT")->bytes, old);
    EXPECT_EQ(kept.stop, pcsim::Stop::WaitingForKey);  // the answer does not leave
    EXPECT_TRUE(
        kept.snapshots[2].page.rowText(24).starts_with(" Not saved: TEXT.TXT stays as it was"));
  }
  const pcsim::RunReport asked = Save(NumberedLines(30), {W}, drive);
  EXPECT_TRUE(Legend(asked).starts_with(" TEXT.TXT is there already. Replace it (Y/N)?"));
  for (Key yes : {Key::character('y'), Key::character('Y')}) {
    const pcsim::RunReport replaced = Save(NumberedLines(30), {W, yes}, drive);
    const std::vector<uint8_t>& bytes = replaced.driveFile("TEXT.TXT")->bytes;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), NumberedLines(30));
  }
}

TEST(Save, AFullDiskIsReportedAndThePartialFileRemoved) {
  pcsim::DriveSettings drive;
  drive.freeBytes = 100'000;
  drive.files = {{"OTHER.TXT", {'x'}, false}};
  const pcsim::RunReport result = Save(NumberedLines(20000), {W}, drive);
  EXPECT_EQ(result.driveFile("TEXT.TXT"), nullptr);
  EXPECT_NE(result.driveFile("OTHER.TXT"), nullptr);
  EXPECT_TRUE(Legend(result).starts_with(" The disk is full: TEXT.TXT not saved"))
      << Legend(result);
}

TEST(Save, AFailingDiskIsReportedAndThePartialFileRemoved) {
  pcsim::DriveSettings drive;
  drive.failures = {{0x40, 2, 29}};  // the second write: DOS's write fault
  const pcsim::RunReport result = Save(NumberedLines(20000), {W}, drive);
  EXPECT_EQ(result.driveFile("TEXT.TXT"), nullptr);
  EXPECT_TRUE(Legend(result).starts_with(" The disk is write-protected or failing: TEXT.TXT"))
      << Legend(result);

  pcsim::DriveSettings readOnly;
  readOnly.files = {{"TEXT.TXT", {'o'}, true}};
  const pcsim::RunReport refused = Save(NumberedLines(20), {W, Key::character('y')}, readOnly);
  EXPECT_TRUE(Legend(refused).starts_with(" TEXT.TXT cannot be made here: not saved"))
      << Legend(refused);
}

}  // namespace
}  // namespace quillet::viewer_test

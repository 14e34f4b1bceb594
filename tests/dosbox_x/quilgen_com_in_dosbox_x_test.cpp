// QUILGEN.COM in DOSBox-X, whose processors go back to a true 8086: its start-up
// check refuses an 8086 and a 286 with its message and exit code 1 and writes
// nothing; on a 386 it converts texts byte for byte as the host build does.
// One test is one browser, each processor one DOSBox-X start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"
#include "harness/dosbox_x/dosbox_x_run.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

using dosbox_x::Processor;

const std::string OlderProcessor = "QUILGEN needs an 80386 or later processor.\r\n";

struct Conversion {
  std::string input;
  std::string text;
  std::vector<std::string> words;  // after the input name
};

std::vector<Conversion> Conversions() {
  std::string tabs;
  for (int line = 0; line < 40; ++line) tabs += "col\t" + std::to_string(line) + "\tend\r\n";
  return {
      {"SAMPLE.TXT", SampleText(), {}},
      {"TABS.TXT", tabs, {"/e", "$1E"}},
      {"EMPTY.TXT", "", {}},
  };
}

// Each processor's run of the steps, in one browser.
std::vector<dosbox::ProgramRuns> RunOn(const std::vector<Processor>& processors,
                                       const dosbox::DosboxRequest& request,
                                       const std::vector<dosbox::ProgramStep>& steps) {
  std::vector<dosbox_x::Bundle> bundles;
  for (Processor processor : processors) {
    bundles.push_back({dosbox::WithSteps(request, steps), processor});
  }
  std::vector<dosbox::ProgramRuns> runs;
  for (dosbox::DosboxResult& run : dosbox_x::RunDosboxX(bundles)) {
    runs.push_back(dosbox::StepResults(std::move(run), steps.size()));
  }
  return runs;
}

TEST(QuilgenComInDosboxX, RefusesAProcessorOlderThanThe386AndWritesNothing) {
  const std::map<std::string, std::string> inputs{{"IN.TXT", SampleText()},
                                                  {"KEEP.COM", "what was there before"}};
  const dosbox::DosboxRequest request = QuilgenRequest(inputs);
  const std::vector<dosbox::ProgramStep> steps{QuilgenStep({"IN.TXT"}),
                                               QuilgenStep({"IN.TXT", "KEEP.COM"})};
  const std::vector<Processor> processors{Processor::Intel8086, Processor::Intel8086Prefetch,
                                          Processor::Intel286};
  const std::vector<dosbox::ProgramRuns> runs = RunOn(processors, request, steps);
  ASSERT_EQ(runs.size(), processors.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("cputype=" + dosbox_x::ProcessorName(processors[i]));
    ASSERT_TRUE(runs[i].run.finishedInTime) << runs[i].run.log;
    for (const dosbox::StepResult& step : runs[i].steps) {
      EXPECT_EQ(step.exitCode, 1);
      EXPECT_EQ(step.standardOutput, OlderProcessor);
      ASSERT_TRUE(step.screen.has_value());
      EXPECT_EQ(step.screen->text(), "");
    }
    std::map<std::string, std::string> expected = inputs;
    expected["QUILGEN.COM"] = request.files.at("QUILGEN.COM").bytes;
    EXPECT_TRUE(runs[i].run.files == expected) << "files were written or changed";
  }
}

TEST(QuilgenComInDosboxX, ConvertsAsTheHostBuildDoesOnA386) {
  std::map<std::string, std::string> inputs;
  std::vector<dosbox::ProgramStep> steps;
  for (const Conversion& c : Conversions()) {
    inputs[c.input] = c.text;
    std::vector<std::string> words{c.input};
    words.insert(words.end(), c.words.begin(), c.words.end());
    steps.push_back(QuilgenStep(words));
  }
  const std::vector<Processor> processors{Processor::Intel386, Processor::Auto};
  const std::vector<dosbox::ProgramRuns> runs = RunOn(processors, QuilgenRequest(inputs), steps);
  ASSERT_EQ(runs.size(), processors.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("cputype=" + dosbox_x::ProcessorName(processors[i]));
    ASSERT_TRUE(runs[i].run.finishedInTime) << runs[i].run.log;
    const std::vector<Conversion> conversions = Conversions();
    for (size_t j = 0; j < conversions.size(); ++j) {
      const Conversion& c = conversions[j];
      SCOPED_TRACE(c.input);
      std::vector<std::string> words{c.input};
      words.insert(words.end(), c.words.begin(), c.words.end());
      const HostRun host = RunHost({{c.input, c.text}}, words);
      ASSERT_EQ(host.exitCode, 0) << host.console;
      const std::string output = c.input.substr(0, c.input.find('.')) + ".COM";
      const dosbox::StepResult& step = runs[i].steps.at(j);
      EXPECT_EQ(step.exitCode, host.exitCode);
      EXPECT_EQ(step.standardOutput, DosLineEnds(host.standardOutput));
      ASSERT_TRUE(runs[i].run.files.contains(output));
      EXPECT_TRUE(runs[i].run.files.at(output) == host.files.at(output))
          << output << ": " << runs[i].run.files.at(output).size() << " bytes in DOSBox-X, "
          << host.files.at(output).size() << " from the host build";
    }
  }
}

}  // namespace
}  // namespace quillet::test_support

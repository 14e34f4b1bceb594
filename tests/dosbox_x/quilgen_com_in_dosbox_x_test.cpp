// QUILGEN.COM in DOSBox-X, whose processors go back to a true 8086: on an 8086
// (with and without its prefetch queue), a 286 and a 386 it converts texts byte
// for byte as the host build does, with the host's exit codes and standard output,
// and refuses as the host refuses.  One test is one browser, each processor one
// DOSBox-X start.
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

struct Conversion {
  std::string input;
  std::string text;
  std::vector<std::string> words;  // after the input name
};

std::vector<Conversion> Conversions() {
  std::string tabs;
  for (int line = 0; line < 40; ++line) tabs += "col\t" + std::to_string(line) + "\tend\r\n";
  std::string longLines;
  for (int line = 0; line < 30; ++line)
    longLines += std::string(70 + line * 7, static_cast<char>('a' + line % 26)) + "\r\n";
  return {
      {"SAMPLE.TXT", SampleText(), {}},
      {"TABS.TXT", tabs, {"/e", "$1E"}},
      {"EMPTY.TXT", "", {}},
      {"LONG.TXT", longLines, {"31", "/T"}},
      {"CHECK.TXT", "a\r\n", {"/x", "/y"}},
      {"NONE.TXT", "", {"?", "x", "y"}},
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

TEST(QuilgenComInDosboxX, ConvertsAsTheHostBuildDoesOnEveryProcessor) {
  std::map<std::string, std::string> inputs;
  std::vector<dosbox::ProgramStep> steps;
  for (const Conversion& c : Conversions()) {
    inputs[c.input] = c.text;
    std::vector<std::string> words{c.input};
    words.insert(words.end(), c.words.begin(), c.words.end());
    steps.push_back(QuilgenStep(words));
  }
  const std::vector<Processor> processors{Processor::Intel8086, Processor::Intel8086Prefetch,
                                          Processor::Intel286, Processor::Intel386,
                                          Processor::Auto};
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
      const std::string output = c.input.substr(0, c.input.find('.')) + ".COM";
      const dosbox::StepResult& step = runs[i].steps.at(j);
      EXPECT_EQ(step.exitCode, host.exitCode);
      EXPECT_EQ(step.standardOutput, DosLineEnds(host.standardOutput));
      ASSERT_EQ(runs[i].run.files.contains(output), host.files.contains(output)) << output;
      if (!host.files.contains(output)) continue;
      EXPECT_TRUE(runs[i].run.files.at(output) == host.files.at(output))
          << output << ": " << runs[i].run.files.at(output).size() << " bytes in DOSBox-X, "
          << host.files.at(output).size() << " from the host build";
    }
  }
}

}  // namespace
}  // namespace quillet::test_support

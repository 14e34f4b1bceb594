// The two command tails DOSBox's shell, unlike DOS's, hands on changed when they
// are typed at the prompt: an option straight after the program's name ("/s"
// arrives as " /s") and one lone blank (arrives empty).  On DOS both give the
// help text; at the prompt of DOSBox or DOSBox-X the first gives standard output
// and the second no option at all, so the suites give these tails through
// LAUNCH.COM.  Shared by the DOSBox and DOSBox-X suites, which pin it down.
#pragma once

#include "harness/dosbox/dosbox_run.hpp"

namespace quillet::dosbox_viewer_test {

// The run, with its steps: the Viewer typed with each tail, keys Esc.
dosbox::DosboxRequest ShellTailsRequest();

// Adds a test failure unless the shell changed both tails as above.
void ExpectTheShellChangedTheTails(const dosbox::DosboxResult& run);

}  // namespace quillet::dosbox_viewer_test

// The conversion run: from the opened input to the finished generated file.
#pragma once
#include <stdint.h>

#include "generator/core/session.hpp"
#include "generator/core/settings.hpp"

namespace quillet {

// Opens the input, creates OutputName, writes the template and one record per
// line, then fills in LineCount and ColorByte through the reopened file.  Always
// ends the run: with "   Finished.", a refusal, or the run-time error report.
void RunConversion(Session& session, const Settings& settings);

// The file offset of LineCount, just behind the last run of six
// "^" in the template table.
uint32_t FindPatchPosition();

}  // namespace quillet

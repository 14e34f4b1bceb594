// The command line: banner, usage text and ReadArguments.
#pragma once
#include "generator/core/session.hpp"
#include "generator/core/settings.hpp"

namespace quillet {

// The two banner lines that begin every run.
[[nodiscard]] bool ShowBanner(Session& session);

// True with settings filled in; false when the run has ended with
// the usage text, an argument error or a failed console write.
[[nodiscard]] bool ReadArguments(Session& session, Words words, Settings& settings);

}  // namespace quillet

// What the Viewer writes besides the text: its key legend, its pause prompt and
// its help text, as a user sees them.
#pragma once

#include <string>

namespace quillet::dosbox_viewer_test {

// The key legend on row 24, 79 characters; the arrows are the glyphs 18h and 19h.
inline const std::string StatusLine =
    "Active Keys: PgDn     PgUp     Home    End    \x18     \x19                  Esc:EXIT";

// The legend of pause-only mode, 69 characters.
inline const std::string PausePrompt =
    "           Press Any Key to Continue                      ESC to Quit";

// The help text, five lines ended by CR LF, as the generated files carry it.
std::string ViewerHelp();

}  // namespace quillet::dosbox_viewer_test

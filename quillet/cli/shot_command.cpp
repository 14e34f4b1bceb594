// quillet shot: a PNG of the screen a generated file shows after some keys, as the
// VGA draws it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "common/code_page_fonts/code_page_fonts.hpp"
#include "files/file_writing.hpp"
#include "files/output_targets.hpp"
#include "pcsim/scripted_run.hpp"
#include "quillet/cli/command.hpp"
#include "quillet/picture/glyph_slots.hpp"
#include "quillet/picture/png_file.hpp"
#include "quillet/picture/psf_font.hpp"
#include "quillet/picture/screen_picture.hpp"
#include "quillet/preview/preview_options.hpp"

namespace quillet::cli {
namespace {

constexpr int ExitFailure = 1;
constexpr const char* Who = "quillet shot";

struct ShotOptions {
  pcsim::ProgramRunOptions run;  // with --keys
  bool everyKey = false;
  std::string output;  // NAME.png in the current folder unless given
};

constexpr int EgaGlyphHeight = static_cast<int>(code_page_fonts::ShortHeight);

// An EGA's own glyphs in code page 437: the 14-line ones of the fonts the
// carried glyphs come from (console-setup's), since the console font has 16.
picture::Font EgaGlyphs() {
  const code_page_fonts::CodePageFont& cp437 = *code_page_fonts::FontOf(437);
  return picture::Font{EgaGlyphHeight, {cp437.shorter.begin(), cp437.shorter.end()}};
}

std::string OutputPath(const ShotOptions& options) {
  if (!options.output.empty()) return options.output;
  return std::filesystem::path(options.run.programPath).stem().string() + ".png";
}

// FILE.png -> FILE-007.png
std::string NumberedPath(const std::string& path, size_t number) {
  std::filesystem::path numbered(path);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%03zu", number);
  const std::string extension = numbered.has_extension() ? numbered.extension().string() : ".png";
  numbered.replace_filename(numbered.stem().string() + suffix + extension);
  return numbered.string();
}

bool Write(const pcsim::Page& page, pcsim::Adapter adapter, const picture::Font& font,
           const std::string& path) {
  std::string error;
  const auto png = picture::EncodePng(
      picture::DrawScreen(page, pcsim::IsMonochrome(adapter), font, picture::CellWidth(adapter)),
      error);
  if (png) error = files::WriteFilesAtomically({{path, *png}});
  if (error.empty()) return true;
  std::cerr << Who << ": " << (png ? error : "cannot make the picture: " + error) << '\n';
  return false;
}

// True for NAME.png in any letter case: the picture is a PNG whatever it is named.
bool IsPngName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return extension == ".png";
}

int RunShot(const ShotOptions& options) {
  const std::string path = OutputPath(options);
  if (!IsPngName(path)) {
    std::cerr << Who << ": '" << path << "': the picture is a PNG, so its name must end in .png\n";
    return ExitFailure;
  }
  if (files::IsSameFile(options.run.programPath, path)) {
    std::cerr << Who << ": '" << path << "' is the program itself; nothing written\n";
    return ExitFailure;
  }
  auto prepared = preview::PrepareRun(options.run, Who);
  if (!prepared) return ExitFailure;
  std::string error;
  const auto font = picture::ReadPsfFont(picture::DefaultFontPath, error);
  if (!font) {
    std::cerr << Who << ": " << error << " (Debian package console-data)\n";
    return ExitFailure;
  }
  // The VGA's character generator starts with the console font, the EGA's with
  // 14-line glyphs, as its text modes have 350 lines; a program that loads its
  // own is drawn in it, in the adapter's cell height.
  const int height = pcsim::CharacterHeight(prepared->settings.adapter);
  const picture::Font start = height == EgaGlyphHeight ? EgaGlyphs() : *font;
  prepared->settings.startGlyphs = picture::GlyphSlots(start);
  auto fontOf = [&](const std::vector<uint8_t>& glyphs) {
    return glyphs.empty() || height == 0 ? start : picture::FontFromSlots(glyphs, height);
  };
  pcsim::RunReport report;
  try {
    report = pcsim::Machine(prepared->settings).run(prepared->program);
  } catch (const std::exception& failure) {
    std::cerr << Who << ": " << failure.what() << '\n';
    return ExitFailure;
  }
  if (report.stop == pcsim::Stop::Fault) {
    std::cerr << Who << ": the program stopped: " << preview::FaultText(report) << '\n';
    return ExitFailure;
  }
  const pcsim::Adapter adapter = prepared->settings.adapter;
  if (!options.everyKey) {
    const bool loaded = report.glyphs != prepared->settings.startGlyphs;
    return Write(report.page(), adapter, loaded ? fontOf(report.glyphs) : start, path)
               ? 0
               : ExitFailure;
  }
  size_t number = 0;
  for (const pcsim::Snapshot& snapshot : report.snapshots) {
    if (snapshot.moment != pcsim::Snapshot::Moment::KeyRequest) continue;
    if (!Write(snapshot.page, adapter, fontOf(snapshot.glyphs), NumberedPath(path, number++)))
      return ExitFailure;
  }
  return 0;
}

}  // namespace

Command AddShotCommand(CLI::App& parent) {
  auto options = std::make_shared<ShotOptions>();
  Command command;
  command.app = parent.add_subcommand(
      "shot",
      "Run a generated file on the emulated PC and save its screen as a 720 x 400 PNG (640 x 350 "
      "on a colour EGA and 720 x 350 on a monochrome one)");
  pcsim::AddProgramRunOptions(*command.app, options->run, {.keys = true});
  command.app->add_flag("--every-key", options->everyKey,
                        "one picture at every key request: FILE-000.png, FILE-001.png, ...");
  command.app->add_option("-o,--output", options->output, "the picture (default NAME.png)");
  command.app->footer(
      "Glyphs come from the console font of Debian's console-data package "
      "(/usr/share/consolefonts/default8x16.psf.gz), on an EGA from code page 437's 14-line "
      "glyphs of console-setup's fonts, or from the font the program loaded into the EGA's or "
      "VGA's character generator.");
  command.run = [options] { return RunShot(*options); };
  return command;
}

}  // namespace quillet::cli

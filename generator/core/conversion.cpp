#include "generator/core/conversion.hpp"

#include "common/file_layout.hpp"
#include "generator/core/exit_codes.hpp"
#include "generator/core/input_reader.hpp"
#include "generator/core/line_rules.hpp"
#include "generator/core/messages.hpp"
#include "generator/core/output_name.hpp"
#include "generator/core/viewer_template.hpp"

namespace quillet {
namespace {

constexpr uint16_t DotEvery = 25;

bool WriteByte(Session& session, FileHandle file, uint8_t byte, Place place) {
  uint16_t written = 0;
  DosError error = session.platform().write(file, &byte, 1, written);
  if (error == dos_error::None && written != 1) error = dos_error::ShortWrite;
  return session.check(error, place);
}

// A pass over the text.  The size pass only measures; the record pass writes a
// record for each line as well.  Both add up the generated file's size, so the
// record pass, too, stops a text that has grown past the limit since it was
// measured.
struct TextPass {
  FileHandle output;  // where the records go in the record pass
  bool writing;
  Place failedBeforeLine;
  Place failedInLine;
};

bool RefuseTooLarge(Session& session, uint32_t size) {
  char digits[10];
  TextBuffer<MaxTextLength> message;
  message.append(messages::TooLargeStart);
  message.append(TextView(digits, FormatDecimal(size, digits)));
  message.append(messages::TooLargeMiddle);
  message.append(TextView(digits, FormatDecimal(layout::MaxGeneratedFileSize, digits)));
  message.append(messages::TooLargeEnd);
  return session.refuse(message.view(), Place::TooLarge);
}

// True when the pass got to the end of the text; size is then the generated file's
// size, and lineCounter the lines written.
bool ReadText(Session& session, InputReader& reader, bool expandTabs, const TextPass& pass,
              uint32_t& size, uint16_t& lineCounter) {
  size = layout::TemplateSize;
  Line line;
  for (;;) {
    const ReadResult result = reader.readLine(line);
    if (result.status == ReadStatus::End) return true;
    if (result.status != ReadStatus::Line) {
      const bool before = result.status == ReadStatus::FailedBeforeLine;
      return session.stopWithRunError(result.error,
                                      before ? pass.failedBeforeLine : pass.failedInLine);
    }
    PrepareLine(line, expandTabs);
    const uint32_t record = RecordSize(line);
    size = size > UINT32_MAX - record ? UINT32_MAX : size + record;
    if (!pass.writing) continue;
    // The refusal goes on a line of its own, after "Working." and the dots.
    if (size > layout::MaxGeneratedFileSize) {
      return session.consoleWriteLine(Place::TooLarge) && RefuseTooLarge(session, size);
    }
    ++lineCounter;
    if (lineCounter % DotEvery == 0 && !session.consoleWrite(messages::Dot, Place::ProgressDot)) {
      return false;
    }
    if (!WriteByte(session, pass.output, line.length, Place::WriteRecordLength)) return false;
    for (uint16_t i = 0; i < line.length; ++i) {
      if (!WriteByte(session, pass.output, line.chars[i], Place::WriteRecordChar)) return false;
    }
  }
}

bool RefuseName(Session& session, TextView start, const OutputName& name, TextView end,
                Place place) {
  TextBuffer<MaxTextLength> message;
  message.append(start);
  message.append(name.view());
  message.append(end);
  return session.refuse(message.view(), place);
}

// Refuses an output name DOS cannot use, several files that DOS would take for
// it, and the input itself.  On a file system that tells letter case apart, an
// existing file whose name differs only in case is the file DOS would write, so
// outputName becomes its name.
bool CheckOutputName(Session& session, const InputReader& reader, OutputName& outputName) {
  if (!IsDosFileName(outputName)) {
    return RefuseName(session, messages::BadNameStart, outputName, messages::BadNameEnd,
                      Place::BadOutputName);
  }
  if (session.platform().findExistingName(outputName.chars) == NameMatch::Several) {
    return RefuseName(session, messages::SeveralNamesStart, outputName, messages::SeveralNamesEnd,
                      Place::SeveralOutputNames);
  }
  if (session.platform().isSameFile(reader.handle(), outputName.chars)) {
    return RefuseName(session, messages::NotWritten, outputName, messages::SameFileEnd,
                      Place::SameFile);
  }
  return true;
}

// A first pass adds up the records, so that a text too large for the Viewer's
// segment is refused before any file is created or emptied.
bool CheckTextFits(Session& session, InputReader& reader, bool expandTabs) {
  uint32_t size = 0;
  uint16_t lineCounter = 0;
  const TextPass measure{0, false, Place::BeforeLineInSizePass, Place::InLineInSizePass};
  if (!ReadText(session, reader, expandTabs, measure, size, lineCounter)) return false;
  if (size > layout::MaxGeneratedFileSize) return RefuseTooLarge(session, size);
  return session.check(reader.rewind(), Place::RewindInput);
}

// Closes the generated file, reopens it and writes the two fields at the marker.
bool FillInFields(Session& session, FileHandle output, const OutputName& outputName,
                  uint16_t lineCounter, uint8_t colorByte) {
  Platform& platform = session.platform();
  if (!session.check(platform.close(output), Place::CloseOutput)) return false;
  FileHandle file = 0;
  if (!session.check(platform.open(outputName.chars, OpenAccess::ReadWrite, file),
                     Place::ReopenOutput)) {
    return false;
  }
  const uint32_t patch = FindPatchPosition();
  return session.check(platform.seekFromStart(file, patch), Place::SeekLineCount) &&
         WriteByte(session, file, static_cast<uint8_t>(lineCounter), Place::WriteLineCountLow) &&
         WriteByte(session, file, static_cast<uint8_t>(lineCounter >> 8),
                   Place::WriteLineCountHigh) &&
         session.check(platform.seekFromStart(file, patch + layout::ColorByteDistance),
                       Place::SeekColorByte) &&
         WriteByte(session, file, colorByte, Place::WriteColorByte);
}

}  // namespace

uint32_t FindPatchPosition() {
  uint32_t position = 0;
  for (int32_t start = 0; start + int32_t{layout::PatchMarkerLength} - 1 <= TemplateLastIndex;
       ++start) {
    bool marker = true;
    for (uint32_t k = 0; k < layout::PatchMarkerLength; ++k) {
      if (ViewerTemplate[start + k] != layout::PatchMarkerByte) marker = false;
    }
    if (marker) position = static_cast<uint32_t>(start) + layout::PatchMarkerLength;
  }
  return position;
}

void RunConversion(Session& session, const Settings& settings) {
  Platform& platform = session.platform();
  InputReader reader;
  if (!reader.open(platform, settings.inputName)) {
    if (session.consoleWriteLine(messages::FileNotFound, Place::FileNotFound) &&
        session.consoleWrite(messages::Finished, Place::FinishedAfterFileNotFound)) {
      session.stop(exit_code::FileNotFound);
    }
    return;
  }

  OutputName outputName;
  MakeOutputName(platform, settings.inputName, outputName);
  if (!CheckOutputName(session, reader, outputName) ||
      !CheckTextFits(session, reader, settings.expandTabs)) {
    return;
  }
  // A Ctrl-Break during the size pass, which writes nothing on the console, is
  // acted upon before the output is created or emptied.
  if (!session.actOnBreak()) return;

  FileHandle output = 0;
  if (!session.check(platform.create(outputName.chars, output), Place::CreateOutput)) return;
  uint16_t lineCounter = 0;
  if (!session.consoleWriteLine(Place::EmptyLineBeforeWorking) ||
      !session.consoleWrite(messages::Working, Place::Working)) {
    return;
  }
  for (int32_t i = 0; i <= TemplateLastIndex; ++i) {
    if (!WriteByte(session, output, ViewerTemplate[i], Place::WriteTemplateByte)) return;
  }
  uint32_t size = 0;
  const TextPass write{output, true, Place::BeforeLineInRecordPass, Place::InLineInRecordPass};
  if (!ReadText(session, reader, settings.expandTabs, write, size, lineCounter) ||
      !FillInFields(session, output, outputName, lineCounter, settings.colorByte) ||
      !session.consoleWrite(messages::Finished, Place::Finished)) {
    return;
  }
  session.stop(exit_code::Success);
}

}  // namespace quillet

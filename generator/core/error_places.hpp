// The place that the run-time error report gives for each tested operation.
//
// "Runtime error 005 at 0002:0003." names the failed operation by a fixed place,
// the same on every run and every platform: the high word says which part of the
// Generator made the call, the low word which call it was.  docs/error-places.md
// lists them for users.
#pragma once
#include <stdint.h>

namespace quillet {

enum class Place : uint32_t {
  // 0001: banner, usage text and argument messages.
  BannerTitle = 0x0001'0001,
  BannerNotice = 0x0001'0002,
  UsageText = 0x0001'0003,
  UnknownParameter = 0x0001'0004,
  ParameterUnknown = 0x0001'0005,
  TooManyParameters = 0x0001'0006,
  WordTooLong = 0x0001'0007,

  // 0002: the conversion run.
  FileNotFound = 0x0002'0001,
  Finished = 0x0002'0002,
  CreateOutput = 0x0002'0003,
  EmptyLineBeforeWorking = 0x0002'0004,
  Working = 0x0002'0005,
  WriteTemplateByte = 0x0002'0006,
  WriteRecordLength = 0x0002'0007,
  WriteRecordChar = 0x0002'0008,
  ProgressDot = 0x0002'0009,
  CloseOutput = 0x0002'000A,
  ReopenOutput = 0x0002'000B,
  SeekLineCount = 0x0002'000C,
  WriteLineCountLow = 0x0002'000D,
  WriteLineCountHigh = 0x0002'000E,
  SeekColorByte = 0x0002'000F,
  WriteColorByte = 0x0002'0010,
  TooLarge = 0x0002'0011,
  SameFile = 0x0002'0012,
  RewindInput = 0x0002'0013,
  FinishedAfterFileNotFound = 0x0002'0014,
  BadOutputName = 0x0002'0015,
  SeveralOutputNames = 0x0002'0016,

  // 0003: reading the input, tested after each InputReader::readLine: a read that
  // failed before the line began, or within it.
  BeforeLineInRecordPass = 0x0003'0001,
  InLineInRecordPass = 0x0003'0002,
  BeforeLineInSizePass = 0x0003'0003,
  InLineInSizePass = 0x0003'0004,

  // 0004: the DOS program's own start-up and faults.
  ShortOfMemory = 0x0004'0001,  // written by the start-up code, before any of this runs
  DivideError = 0x0004'0002,
};

}  // namespace quillet

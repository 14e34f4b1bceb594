/*
 * Turns the words of the command line into Settings, or ends the run with the usage text or a
 * refusal. The number of words selects the form: the first is the input name, and those after it
 * give a tab switch, a colour number or both. ReadArguments checks the word lengths before
 * anything else, and the helpers rely on that. The settings are complete only after a true return.
 */
#include "generator/core/arguments.hpp"

#include "generator/core/exit_codes.hpp"
#include "generator/core/messages.hpp"
#include "generator/core/number_parser.hpp"

namespace quillet {
namespace {

bool IsTabSwitch(TextView word) {
  return word.equals("/t") || word.equals("/e") || word.equals("/E") || word.equals("/T");
}

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255; no number is refused for its size
// here.
uint8_t LowByte(ParsedNumber number) {
  return static_cast<uint8_t>(number.value);
}

bool ShowUsage(Session& session) {
  for (TextView line : messages::Usage) {
    if (!session.consoleWriteLine(line, Place::UsageText)) return false;
  }
  return session.stop(exit_code::Success);
}

bool RefuseWord(Session& session, TextView word) {
  // The 19 is the length of "Parameter unknown: ", so the longest word that ReadArguments lets
  // through still fits behind it.
  TextBuffer<MaxTextLength + 19> line;
  line.append(messages::ParameterUnknown);
  line.append(word);
  return session.refuse(line.view(), Place::ParameterUnknown);
}

// Words 2 and 3 are a switch and a number, in either order.  Once the switch has
// settled the roles, the other word must be a number: a colour word that does not
// convert is refused rather than taken as colour 0, which would hide the text.
bool ReadSwitchAndNumber(Session& session, TextView second, TextView third, Settings& settings) {
  const ParsedNumber thirdNumber = ParseNumber(third);
  if (IsTabSwitch(second)) {
    if (!thirdNumber.ok) return RefuseWord(session, third);
    settings.expandTabs = true;
    settings.colorByte = LowByte(thirdNumber);
    return true;
  }
  if (thirdNumber.ok) {  // the second word is passed over
    settings.colorByte = LowByte(thirdNumber);
    return true;
  }
  // Neither test has settled the roles yet, so the third word must be the switch; "foo bar" is
  // refused naming "bar".
  if (!IsTabSwitch(third)) return RefuseWord(session, third);
  const ParsedNumber secondNumber = ParseNumber(second);
  if (!secondNumber.ok) return RefuseWord(session, second);
  settings.expandTabs = true;
  settings.colorByte = LowByte(secondNumber);
  return true;
}

}  // namespace

bool ShowBanner(Session& session) {
  return session.consoleWriteLine(messages::Title, Place::BannerTitle) &&
         session.consoleWriteLine(messages::Notice, Place::BannerNotice);
}

bool ReadArguments(Session& session, Words words, Settings& settings) {
  settings.expandTabs = false;
  settings.colorByte = layout::StoredColorByte;
  for (uint16_t i = 0; i < words.count; ++i) {
    if (words.items[i].length > MaxTextLength) {
      return session.refuse(messages::WordTooLong, Place::WordTooLong);
    }
  }

  switch (words.count) {
    case 0:
      return ShowUsage(session);
    case 1:
      settings.inputName = words.items[0];
      // Only a lone "?" asks for the usage text; with more words behind it, it is taken as the
      // input name.
      if (settings.inputName.equals("?")) return ShowUsage(session);
      return true;
    case 2: {
      settings.inputName = words.items[0];
      if (IsTabSwitch(words.items[1])) {
        settings.expandTabs = true;
        return true;
      }
      const ParsedNumber number = ParseNumber(words.items[1]);
      if (!number.ok) {
        return session.refuse(messages::UnknownParameter, Place::UnknownParameter);
      }
      settings.colorByte = LowByte(number);
      return true;
    }
    case 3:
      settings.inputName = words.items[0];
      return ReadSwitchAndNumber(session, words.items[1], words.items[2], settings);
    default:
      return session.refuse(messages::TooManyParameters, Place::TooManyParameters);
  }
}

}  // namespace quillet

/*
 * Loads a recording in stages, file, header, then commands, each able to refuse with its own
 * message; the play and the menu-key flag are set only after the last.
 */
#include "record/recording_file.h"

#include "replay/recording_check.h"
#include "replay/script_file.h"

bool ReadRecording(const std::string& path, RecordedPlay& play, std::string& error,
                   bool* menuKeys) {
  std::string text;
  if (!ReadScriptFile(path, text, error)) return false;
  if (const std::string why = NotARecording(text); !why.empty()) {
    error = "not a recording: " + why + "; --watch shows only what 'vornik --record' wrote";
    return false;
  }
  if (!CheckRecordedPlay(text, error)) return false;
  // Must come before the move, which gives the text away.
  if (menuKeys) *menuKeys = RecordedWithMenuKeys(text);
  play = RecordedPlay(std::move(text));
  return true;
}

/*
 * Reads the text first, leaving the caller's commands untouched if that fails, then hands both to
 * CheckRecordedPlay.
 */
#include "record/recording_file.h"

#include "replay/recording_check.h"
#include "replay/script_file.h"

bool ReadRecording(const std::string& path, std::vector<Command>& commands, std::string& error) {
  std::string text;
  if (!ReadScriptFile(path, text, error)) return false;
  commands.clear();
  return CheckRecordedPlay(text, &commands, error);
}

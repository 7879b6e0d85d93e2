#include "record/recording_file.h"

#include "replay/recording_check.h"
#include "replay/script_file.h"

bool ReadRecording(const std::string& path, std::vector<Command>& commands, std::string& error,
                   bool* menuKeys) {
  std::string text;
  if (!ReadScriptFile(path, text, error)) return false;
  commands.clear();
  if (menuKeys) *menuKeys = RecordedWithMenuKeys(text);
  return CheckRecordedPlay(text, &commands, error);
}

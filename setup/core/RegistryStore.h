#pragma once
// The desktop's stand-in for the registry: one small per-user file of key paths and values.

#include <QJsonObject>
#include <QString>
#include <optional>

// One small text file holding string values under HKEY_LOCAL_MACHINE-relative key paths: the
// desktop's stand-in for the registry keys the setup reads and the application manager writes.
// The file is a JSON object mapping each key path (as first written, with a leading backslash) to
// its default value. Entries this class does not understand are kept as they are.
class RegistryStore {
 public:
  // SETUP_REGISTRY when set, else $XDG_CONFIG_HOME (default ~/.config) + "/vornik-setup/registry".
  static QString DefaultPath();

  explicit RegistryStore(QString path);

  const QString& Path() const { return path_; }

  // Key paths as "\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE" (leading
  // backslash optional, case-insensitive). nullopt: no such key or value. Throws ESetupError
  // with a clear message when the file exists but cannot be read or parsed, or when the key path
  // is malformed.
  std::optional<QString> ReadDefaultValue(const QString& key) const;
  // Keeps every other key; creates the folder. The file is replaced whole (ReplaceWholeFile), so
  // a reader finds the keys as they were or as they are now; two writers at the same time are not
  // kept apart, and the later one's file wins.
  void WriteDefaultValue(const QString& key, const QString& value);
  // True when a value was removed; the file is replaced whole, as above.
  bool RemoveDefaultValue(const QString& key);

 private:
  QJsonObject Load() const;
  void Save(const QJsonObject& entries) const;

  QString path_;
};

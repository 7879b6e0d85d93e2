#pragma once
// A private home folder and environment for tests of the application manager, which the code
// under test and the program see.

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Sets an environment variable (or unsets it for a null value) until the object goes away.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, const char* value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
  bool wasSet_;
};

// Sets the process's umask until the object goes away; the programs a test starts inherit it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : former_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(former_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t former_;
};

// A temporary home folder with a delivery beside it: a description file naming "Vornik.cab".
class TestHome {
 public:
  TestHome();
  QString Home() const { return root_.filePath(QStringLiteral("home")); }
  QString DataHome() const { return Home() + QStringLiteral("/.local/share"); }
  QString DeliveryDir() const { return root_.filePath(QStringLiteral("delivery")); }
  QString DescriptionFile() const { return DeliveryDir() + QStringLiteral("/Vornik.ini"); }
  QString PackageFile() const { return DeliveryDir() + QStringLiteral("/Vornik.cab"); }
  // Every file under the home folder, relative to it, sorted.
  QStringList FilesUnderHome() const;

 private:
  QTemporaryDir root_;
};

inline constexpr char kTestDescription[] =
    "[CEAppManager]\r\nVersion=1.0\r\nComponent=Vornik\r\n\r\n[Vornik]\r\n"
    "Description=Vornik - the snake game\r\nCabFiles=Vornik.cab\r\n";

#pragma once
// The base of every wizard page.

#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/ScreenParts.h"

class TLanguageManager;
class TScrambeledMemIniFile;

// What every wizard page shares: the texts' source, the language shown and the names the texts
// refer to. Pages lay out their own children with fixed positions, as the wizard's frame does.
class TfrmWizardBase : public QWidget {
  Q_OBJECT

 public:
  TfrmWizardBase(ScreenPart pageKind, QWidget* parent);

  virtual void SetLanguage(std::int32_t languageId);
  virtual void SetReadOnly(bool readOnly);

  void SetSetupData(const TScrambeledMemIniFile* setupData) { SetupData = setupData; }
  void SetSourceDir(const QString& sourceDir) { SourceDir = sourceDir; }
  void SetLanguageManager(TLanguageManager* manager) { LanguageManager = manager; }
  void SetAppName(const QString& appName) { AppName = appName; }
  void SetCompanyName(const QString& companyName) { CompanyName = companyName; }

  ScreenPart PageKind() const { return pageKind_; }
  std::int32_t Language() const { return language_; }
  bool ReadOnly() const { return readOnly_; }

  // Lays out the page's children for its current size.
  virtual void FrameResize() {}

 protected:
  // The page's text for "<PageKind>.<name>" in the language shown; empty without setup data.
  QString PageText(QStringView name) const;
  void resizeEvent(QResizeEvent* event) override;

  const TScrambeledMemIniFile* SetupData = nullptr;
  QString SourceDir;
  TLanguageManager* LanguageManager = nullptr;
  QString AppName;
  QString CompanyName;

 private:
  ScreenPart pageKind_;
  std::int32_t language_ = 0;
  bool readOnly_ = false;
};

// Puts a child at a place given as if its parent read left to right; in a right-to-left parent
// the place is mirrored, so one layout serves both directions.
void PlaceChild(QWidget* child, const QRect& leftToRight);
void PlaceChild(QWidget* child, int x, int y, int width, int height);
// The same, keeping the child's size.
void MoveChild(QWidget* child, int x, int y);

class QLabel;
// A word-wrapped, top-aligned label at (x, y).
QLabel* WrappedLabel(QWidget* parent, const char* objectName, int x, int y);
// A word-wrapped label's height at a given width.
int WrappedHeight(const QLabel& label, int width);

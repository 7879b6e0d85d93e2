/*
 * Parses INI text into a list of sections, an index from folded section name to list position, and
 * one value table keyed by that position and the folded key. A lookup goes through the index first
 * and then the table, so it ignores case and reaches the latest section of a name. Parsing is
 * lenient: lines that fit no rule are skipped without an error.
 */
#include "core/IniDocument.h"

#include "core/TextEncoding.h"
#include "core/WholeFile.h"

namespace {

// Blanks and every control character count as padding.
QStringView TrimPadding(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= u' ') ++begin;
  while (end > begin && text[end - 1].unicode() <= u' ') --end;
  return text.sliced(begin, end - begin);
}

QString Folded(QStringView text) {
  return text.toString().toCaseFolded();
}

}  // namespace

IniDocument IniDocument::Parse(QStringView text) {
  const qsizetype zero = text.indexOf(QChar(u'\0'));
  if (zero >= 0) text = text.first(zero);

  IniDocument document;
  // Empty until the first header, so keys in front of it are dropped.
  std::optional<std::size_t> current;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = pos;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QStringView line = TrimPadding(text.sliced(pos, end - pos));
    pos = end;
    // Testing CR before LF takes a CR LF pair as one line end.
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;

    if (line.isEmpty() || line.front() == u';') continue;
    // The length test keeps a lone "[" from giving a negative length below; "[]" opens a section
    // with an empty name.
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      document.OpenSection(TrimPadding(line.sliced(1, line.size() - 2)));
      current = document.sections_.size() - 1;
      continue;
    }
    if (!current) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    // The first equals sign splits the line, so "a=b=c" stores "b=c" under "a". A key repeated
    // within its section overwrites the earlier value.
    document.values_.insert(ValueKey{*current, Folded(TrimPadding(line.first(equals)))},
                            TrimPadding(line.sliced(equals + 1)).toString());
  }
  return document;
}

// A repeated section replaces the earlier one completely, so only its last occurrence is read.
// The earlier one stays behind as a dead entry that no lookup reaches: erasing it and its values
// would make parsing quadratic.
void IniDocument::OpenSection(QStringView name) {
  const QString folded = Folded(name);
  if (const auto found = sectionIndex_.constFind(folded); found != sectionIndex_.cend()) {
    Section& replaced = sections_[*found];
    replaced.live = false;
    replaced.name.clear();
  }
  sections_.push_back(Section{name.toString(), true});
  // Overwrites the index entry of a repeated name, which is what makes the earlier section's
  // values unreachable.
  sectionIndex_.insert(folded, sections_.size() - 1);
}

IniDocument IniDocument::LoadPlainFile(const QString& path) {
  const std::optional<QByteArray> bytes = ReadWholeFileIfPresent(path, kMaxPlainFileBytes);
  if (!bytes) return {};
  return Parse(DecodeSetupText(*bytes));
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const {
  const auto found = sectionIndex_.constFind(Folded(section));
  if (found == sectionIndex_.cend()) return std::nullopt;
  const auto value = values_.constFind(ValueKey{*found, Folded(key)});
  if (value == values_.cend()) return std::nullopt;
  return *value;
}

QString IniDocument::ReadString(QStringView section, QStringView key,
                                const QString& defaultValue) const {
  // A key with nothing after the equals sign counts as present and gives an empty string, not the
  // default.
  return Value(section, key).value_or(defaultValue);
}

QStringList IniDocument::SectionNames() const {
  QStringList names;
  names.reserve(static_cast<qsizetype>(sections_.size()));
  for (const auto& section : sections_) {
    if (section.live) names.push_back(section.name);
  }
  return names;
}

#pragma once
// Attribute names as interpreters type them, each with what the module's
// attribute name rule answers (written out by hand): empty where the name
// is taken. Pages apply their own rules on top (trimming, spaces).

#include <QString>

#include <vector>

struct AttributeNameCase {
  QString name;
  QString refusal; // the rule's message, empty: accepted
  bool blankEnds = false;
};

inline std::vector<AttributeNameCase> attributeNameCases()
{
  const QString separators = QStringLiteral("The attribute name %1 holds a space at either end or one of / ; = :.");
  const QString reserved = QStringLiteral("The name %1 is reserved: please choose another one.");
  const QString tooLong = QStringLiteral("The attribute name %1 is too long: surface grids hold names of up to 255 "
                                         "characters, where a space, \" or % counts 3 and a character outside "
                                         "ASCII 6 to 12.");
  // The grids' stored form writes a byte outside plain ASCII as three
  // characters and reads back at most 255: 42 letters of two bytes fit, 43 do not.
  const QString fits(255, QLatin1Char('n')), longer(300, QLatin1Char('n'));
  const QString wide(42, QChar(0x00C5)), wider(43, QChar(0x00C5));
  auto ok = [](const QString& n) { return AttributeNameCase{n, QString()}; };
  auto no = [](const QString& n, const QString& message) { return AttributeNameCase{n, message.arg(n)}; };
  return {
      ok(QStringLiteral("Rms2")),
      ok(QString::fromUtf8("Åmp")),
      ok(QString::fromUtf8("Ωmega")),
      ok(QString::fromUtf8("北海")),
      ok(QString::fromUtf8("😀amp")),
      no(QStringLiteral("time"), reserved),
      no(QStringLiteral("Time"), reserved),
      no(QStringLiteral("a/b"), separators),
      no(QStringLiteral("x;y"), separators),
      no(QStringLiteral("k=v"), separators),
      no(QStringLiteral("t:1"), separators),
      ok(fits),
      no(longer, tooLong),
      ok(wide),
      no(wider, tooLong),
      {QStringLiteral(" lead"), separators.arg(QStringLiteral(" lead")), true},
      {QStringLiteral("trail "), separators.arg(QStringLiteral("trail ")), true},
  };
}

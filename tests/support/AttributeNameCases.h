#pragma once
// Attribute names as interpreters type them, each with what the module's
// attribute name rule answers (written out by hand): empty where the name
// is taken. Pages apply their own rules on top (trimming, spaces).

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <vtkDataArray.h>

#include <algorithm>
#include <cmath>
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

// The MIN_, MAX_ and AVG_ columns of an attribute as SQL identifiers,
// quoted by hand.
inline QStringList quotedStatisticsColumns(const QString& attribute)
{
  QString escaped = attribute;
  escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
  QStringList columns;
  for (const char* prefix : {"MIN_", "MAX_", "AVG_"})
    columns << QLatin1Char('"') + QLatin1String(prefix) + escaped + QLatin1Char('"');
  return columns;
}

// Every node of values equals that of reference (the same attribute under
// an ASCII name), and stored, the texts of the MIN_, MAX_ and AVG_ columns,
// are the minimum, maximum and mean of the defined values by plain loops
// (the columns hold six significant digits). At least minimumDefined nodes
// must be defined, so that the check says something.
inline void expectSameValuesAndStatistics(vtkDataArray* values, vtkDataArray* reference, const QStringList& stored,
                                          int minimumDefined)
{
  ASSERT_TRUE(values && reference);
  ASSERT_EQ(values->GetNumberOfTuples(), reference->GetNumberOfTuples());
  double low = 1e300, high = -1e300, sum = 0.0;
  int count = 0;
  for (vtkIdType k = 0; k < values->GetNumberOfTuples(); ++k) {
    ASSERT_EQ(values->GetComponent(k, 0), reference->GetComponent(k, 0)) << k;
    const double v = values->GetComponent(k, 0);
    if (!(v <= 1.05409e13))
      continue;
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
    ++count;
  }
  ASSERT_GE(count, minimumDefined);
  ASSERT_LT(low, high);
  ASSERT_EQ(stored.size(), 3);
  const double mean = sum / count;
  EXPECT_NEAR(stored[0].toDouble(), low, 1e-5 * std::max(1.0, std::fabs(low)));
  EXPECT_NEAR(stored[1].toDouble(), high, 1e-5 * std::max(1.0, std::fabs(high)));
  EXPECT_NEAR(stored[2].toDouble(), mean, 1e-5 * std::max(1.0, std::fabs(mean)));
}

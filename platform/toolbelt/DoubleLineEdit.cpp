#include "DoubleLineEdit.h"

#include <QDoubleValidator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kalvor {

namespace {

constexpr int kAnyDecimals = 1000;

// Parses with "." as decimal point and no group separators.
bool parseNumber(const QString& text, double& number)
{
  bool ok = false;
  number = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(number);
}

double intoRange(double number, double bottom, double top)
{
  return std::min(std::max(number, bottom), top);
}

// The number within the range, written with at most the decimals. A bound that
// the decimals cannot write (0.001 with 2 decimals) gives the nearest value
// inside the range that they can (0.01).
double fitted(double number, double bottom, double top, int decimals)
{
  number = intoRange(number, bottom, top);
  if (decimals >= 16)
    return number;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(number * scale) / scale;
  if (rounded < bottom)
    rounded = std::ceil(bottom * scale) / scale;
  if (rounded > top)
    rounded = std::floor(top * scale) / scale;
  return std::isfinite(rounded) && rounded >= bottom && rounded <= top ? rounded : number;
}

// Shortest plain text of the number: no exponent, which the field would refuse.
QString numberText(double number)
{
  QString text = QString::number(number, 'g', 15);
  if (!text.contains(QLatin1Char('e')))
    return text;
  text = QString::number(number, 'f', std::fabs(number) >= 1.0 ? 0 : 15);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  return text;
}

// Lets intermediate text stand while typing; on finishing, a number out of the
// range is replaced by the nearer bound.
class RangeValidator : public QDoubleValidator {
public:
  explicit RangeValidator(QObject* parent) : QDoubleValidator(parent)
  {
    setNotation(QDoubleValidator::StandardNotation);
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    setLocale(locale);
  }

  void fixup(QString& input) const override
  {
    double number = 0.0;
    if (parseNumber(input, number))
      input = numberText(fitted(number, bottom(), top(), decimals()));
  }
};

} // namespace

DoubleLineEdit::DoubleLineEdit(QWidget* parent, Qt::WindowFlags flags)
    : DoubleLineEdit(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     kAnyDecimals, parent, flags)
{
}

DoubleLineEdit::DoubleLineEdit(double bottom, double top, int decimals, QWidget* parent,
                               Qt::WindowFlags flags)
    : QLineEdit(parent)
{
  if (flags != Qt::WindowFlags())
    setWindowFlags(flags);
  m_validator = new RangeValidator(this);
  setValidator(m_validator);
  setRange(bottom, top, decimals);
}

DoubleLineEdit::~DoubleLineEdit() = default;

void DoubleLineEdit::setRange(double bottom, double top, int decimals)
{
  if (top < bottom)
    std::swap(bottom, top);
  m_validator->setRange(bottom, top, std::max(decimals, 0));
}

double DoubleLineEdit::bottom() const { return m_validator->bottom(); }

double DoubleLineEdit::top() const { return m_validator->top(); }

int DoubleLineEdit::decimals() const { return m_validator->decimals(); }

double DoubleLineEdit::value(bool* ok) const
{
  double number = 0.0;
  const bool parsed = parseNumber(text(), number);
  if (ok != nullptr)
    *ok = parsed;
  return parsed ? intoRange(number, bottom(), top()) : 0.0;
}

void DoubleLineEdit::setValue(double number)
{
  if (std::isfinite(number))
    setText(numberText(fitted(number, bottom(), top(), decimals())));
}

bool DoubleLineEdit::hasNumber() const
{
  double number = 0.0;
  return parseNumber(text(), number);
}

} // namespace Kalvor

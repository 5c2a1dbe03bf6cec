#pragma once
// A line edit for one double between a bottom and a top with at most a given
// number of decimals. Keys that cannot lead to such a number are refused
// (letters, a minus sign when bottom >= 0, a decimal too many); a number out of
// the range is brought to the nearer bound when the user finishes the edit (to
// the nearest value inside that the decimals can write).
// Numbers are written and read with a "." decimal point whatever the locale.
// Without a range every double is allowed.

#include <QLineEdit>

class QDoubleValidator;

namespace Kalvor {

class DoubleLineEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit DoubleLineEdit(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  DoubleLineEdit(double bottom, double top, int decimals, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = {});
  ~DoubleLineEdit() override;

  void setRange(double bottom, double top, int decimals);
  double bottom() const;
  double top() const;
  int decimals() const;

  // The field's number, brought into the range; 0 when the text holds no
  // number. ok, when given, tells whether it held one.
  double value(bool* ok = nullptr) const;
  // Shows the value brought into the range and rounded to the decimals.
  void setValue(double value);
  // True when the text holds a number (possibly one still out of the range).
  bool hasNumber() const;

private:
  QDoubleValidator* m_validator = nullptr;
};

} // namespace Kalvor

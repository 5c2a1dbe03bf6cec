#pragma once
// User-defined settings: a function over the surface attributes (not evaluated).

#include <QWidget>

class QLineEdit;

namespace Kalvor {

class HuxAttributePageUserDefined : public QWidget {
public:
  explicit HuxAttributePageUserDefined(QWidget* parent = nullptr);
  ~HuxAttributePageUserDefined() override;

  QLineEdit* functionEdit() const { return m_function; }

private:
  QLineEdit* m_function;
};

} // namespace Kalvor

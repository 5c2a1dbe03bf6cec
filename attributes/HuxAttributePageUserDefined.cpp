/*
 * Shows a one-line function field above a help text on the syntax; the entered text is handed out
 * unchecked through functionEdit().
 */
#include "HuxAttributePageUserDefined.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Kalvor {

HuxAttributePageUserDefined::HuxAttributePageUserDefined(QWidget* parent) : QWidget(parent), m_function(new QLineEdit)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Function:")));
  row->addWidget(m_function);
  auto* help = new QLabel(QStringLiteral(
      "<p>The user-defined attribute manipulates data values of the surface attributes.</p>"
      "<p>The calculator understands the standard operations + - * / ^ . , the conditional "
      "if(test, true_result, false_result) and the functions abs, acos, asin, atan, ceil, cos, cosh, exp, floor, "
      "log, mag, min, max, norm, sign, sin, sinh, sqrt, tan and tanh.</p>"));
  // Set explicitly, so the paragraph tags are rendered without relying on Qt's format detection.
  help->setTextFormat(Qt::RichText);
  // Without wrapping, each help paragraph would demand its full width on one line.
  help->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(help);
}

HuxAttributePageUserDefined::~HuxAttributePageUserDefined() = default;

} // namespace Kalvor

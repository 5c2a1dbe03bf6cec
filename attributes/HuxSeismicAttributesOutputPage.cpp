#include "HuxSeismicAttributesOutputPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Kalvor {

HuxSeismicAttributesOutputPage::HuxSeismicAttributesOutputPage(QWidget* parent)
    : JobWizardOutputPage(parent), m_name(new QLineEdit)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Attribute Storage:")));
  row->addWidget(m_name);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(new QLabel(QStringLiteral(
      "Input attribute name - whitespace is not allowed. P.S. TIME, AMP, ABSAMP are system reserved names.")));
  layout->addStretch();
}

HuxSeismicAttributesOutputPage::~HuxSeismicAttributesOutputPage() = default;

bool HuxSeismicAttributesOutputPage::pageIsFinished() const
{
  const QString name = m_name->text().trimmed();
  if (name != m_name->text())
    m_name->setText(name);
  static const QStringList reserved = {QStringLiteral("TIME"), QStringLiteral("AMP"), QStringLiteral("ABSAMP")};
  return !name.isEmpty() && !reserved.contains(name);
}

} // namespace Kalvor

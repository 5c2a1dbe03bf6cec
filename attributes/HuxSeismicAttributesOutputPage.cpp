#include "HuxSeismicAttributesOutputPage.h"

#include "HuxAttributeNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Kalvor {

HuxSeismicAttributesOutputPage::HuxSeismicAttributesOutputPage(QWidget* parent)
    : JobWizardOutputPage(parent), m_name(new QLineEdit), m_refusal(new QLabel)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Attribute Storage:")));
  row->addWidget(m_name);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(new QLabel(QStringLiteral(
      "Input attribute name - whitespace is not allowed. P.S. TIME, AMP, ABSAMP are system reserved names.")));
  m_refusal->setWordWrap(true);
  m_refusal->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(m_refusal);
  layout->addStretch();
}

HuxSeismicAttributesOutputPage::~HuxSeismicAttributesOutputPage() = default;

bool HuxSeismicAttributesOutputPage::pageIsFinished() const
{
  const QString name = m_name->text().trimmed();
  if (name != m_name->text())
    m_name->setText(name);
  QString refused;
  if (!name.isEmpty()) {
    refused = huxAttributeNameRefusal(name);
    if (refused.isEmpty() && datasetRefusal)
      refused = datasetRefusal(name);
  }
  m_refusal->setText(refused);
  return !name.isEmpty() && refused.isEmpty();
}

} // namespace Kalvor

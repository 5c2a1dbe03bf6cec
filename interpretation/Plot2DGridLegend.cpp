#include "Plot2DGridLegend.h"

#include "Plot2DLegendItem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace Kalvor {

Plot2DGridLegend::Plot2DGridLegend(QWidget* parent)
    : QWidget(parent), m_item(new Plot2DLegendItem(this)), m_visibility(new QToolButton(this)),
      m_contour(new QToolButton(this)), m_display(new QComboBox(this))
{
  m_visibility->setCheckable(true);
  m_visibility->setIcon(QIcon(QStringLiteral(":/visible")));
  m_visibility->setToolTip(tr("Visibility"));
  m_contour->setCheckable(true);
  m_contour->setChecked(false);
  m_contour->setIcon(QIcon(QStringLiteral(":/hide_contour")));
  m_contour->setToolTip(tr("Contours"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_item, 1);
  layout->addWidget(m_visibility);
  layout->addWidget(m_contour);
  layout->addWidget(m_display);
}

} // namespace Kalvor

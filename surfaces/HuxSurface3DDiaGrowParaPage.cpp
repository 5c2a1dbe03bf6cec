/*
 * Builds the grow parameters as spin boxes and a check box that callers read through the
 * accessors, and turns the small-surface limit into a percentage of the cube's area. That message
 * needs a seismic object from setSeismic, and it is refreshed when the limit changes, not when the
 * object is set.
 */
#include "HuxSurface3DDiaGrowParaPage.h"

#include "HuxSurface3DDiaParaPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>

namespace Kalvor {

HuxSurface3DDiaGrowParaPage::HuxSurface3DDiaGrowParaPage(QWidget* parent) : JobWizardParaPage(parent)
{
  m_minConnectionsPoint = new QSpinBox(this);
  m_minConnectionsPoint->setRange(1, 5);
  m_minConnectionsPoint->setValue(4);
  m_minConnectionsPoint->setSuffix(QStringLiteral(" connections"));
  m_minConnectionsPoint->setToolTip(QStringLiteral("Set minimum allowable connections for a surface point."));

  m_horizonPercentage = new QSpinBox(this);
  m_horizonPercentage->setRange(10, 100);
  m_horizonPercentage->setSingleStep(10);
  m_horizonPercentage->setSuffix(QStringLiteral(" %"));
  m_horizonPercentage->setToolTip(QStringLiteral("Set minimum allowable connection percentage for a surface horizon."));
  // Kept out of the grid and hidden, since a child widget without a layout place would otherwise
  // appear on top of the page. Its value is 10 because setRange lifts the initial 0 to the lower
  // bound.
  m_horizonPercentage->hide();

  m_uTurnLength = new QSpinBox(this);
  m_uTurnLength->setRange(0, 100);
  m_uTurnLength->setValue(2);

  m_deleteDuplicates = new QCheckBox(QStringLiteral("Delete duplicate surfaces?"), this);

  m_deleteSmall = new QSpinBox(this);
  m_deleteSmall->setRange(1, 20000);
  m_deleteSmall->setSuffix(QStringLiteral(" points"));
  m_deleteSmall->setToolTip(QStringLiteral("Set minimum allowable surface points."));
  connect(m_deleteSmall, qOverload<int>(&QSpinBox::valueChanged), this,
          &HuxSurface3DDiaGrowParaPage::deleteSmallSurfaceChanged);
  // This already fires deleteSmallSurfaceChanged while m_messageBar is still null. The slot
  // returns early because m_seismic is null during construction, so its null test must stay ahead
  // of any use of the bar.
  m_deleteSmall->setValue(100);

  m_messageBar = new QStatusBar(this);
  m_messageBar->setSizeGripEnabled(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Minimum connections for point:"), this), 0, 0);
  grid->addWidget(m_minConnectionsPoint, 0, 1);
  grid->addWidget(new QLabel(tr("U-turn length (0=no U-turn test):"), this), 1, 0);
  grid->addWidget(m_uTurnLength, 1, 1);
  grid->addWidget(m_deleteDuplicates, 2, 0, 1, 2);
  grid->addWidget(new QLabel(tr("Delete small surface:"), this), 3, 0);
  grid->addWidget(m_deleteSmall, 3, 1);
  grid->addWidget(m_messageBar, 4, 0, 1, 2);
}

HuxSurface3DDiaGrowParaPage::~HuxSurface3DDiaGrowParaPage() = default;

// For example, 100 points with 500 inline steps and 400 crossline steps give 100 * 100 / 200000 =
// 0.05 percent.
QString HuxSurface3DDiaGrowParaPage::shareMessage(int points, int inlineSteps, int crosslineSteps)
{
  // In doubles: the products of large cubes do not fit 32 bits.
  const double share = double(points) * 100.0 / (double(inlineSteps) * double(crosslineSteps));
  return tr("Deleted surface may contain %1 points which is %2 percent of theoretical biggest surface.")
      .arg(points)
      .arg(share);
}

void HuxSurface3DDiaGrowParaPage::deleteSmallSurfaceChanged(int points)
{
  int inlines = 0, crosslines = 0;
  if (m_seismic.isNull() || !huxLineSteps(m_seismic, inlines, crosslines))
    return;
  m_messageBar->showMessage(shareMessage(points, inlines, crosslines));
}

} // namespace Kalvor

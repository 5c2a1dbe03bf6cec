/*
 * Collects the tracking source, a time window and an optional tracking dataset. The surrounding
 * code reads the values through the widget accessors and must set the seismic object before
 * browsing can work, since the dataset chooser is given that object.
 */
#include "HuxAttributePageFacies.h"

#include "HuxDatasetType.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Kalvor {

namespace {

// The range is set before the value, because a new spin box only takes 0 to 99 and would clamp
// anything outside.
QSpinBox* windowBox(int value)
{
  auto* box = new QSpinBox;
  box->setRange(-1000, 1000);
  box->setSuffix(QStringLiteral(" ms"));
  box->setValue(value);
  return box;
}

} // namespace

HuxAttributePageFacies::HuxAttributePageFacies(QWidget* parent)
    : QWidget(parent), hooks(HuxDialogHooks::modal(this)), m_source(new QComboBox), m_top(windowBox(0)),
      m_bottom(windowBox(30)), m_dataset(new QLineEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QString()))
{
  m_source->addItem(tr("From Inline"));
  // Typing is blocked, so names entered here come from the dataset chooser.
  m_dataset->setReadOnly(true);
  m_dataset->setToolTip(tr("Keep it empty if you want to use its original inline tracking dataset. It is "
                           "recommended that the Facies is run with both polarities MinMax with the delete small "
                           "option deactivated"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Tracking Source:")), 0, 0);
  grid->addWidget(m_source, 0, 1);
  grid->addWidget(new QLabel(tr("Time Window Top:")), 1, 0);
  grid->addWidget(m_top, 1, 1);
  grid->addWidget(new QLabel(tr("Time Window Bottom:")), 2, 0);
  grid->addWidget(m_bottom, 2, 1);
  grid->addWidget(new QLabel(tr("Inline Tracking Dataset:")), 3, 0);
  grid->addWidget(m_dataset, 3, 1);
  grid->addWidget(m_browse, 3, 2);
  connect(m_browse, &QPushButton::clicked, this, &HuxAttributePageFacies::inlineTrackingDatasetBrowserClicked);
}

HuxAttributePageFacies::~HuxAttributePageFacies() { seismic.reset(); }

void HuxAttributePageFacies::inlineTrackingDatasetBrowserClicked()
{
  // Without a seismic object there are no datasets to offer, and an unset hook must not be called.
  if (seismic.null() || !hooks.chooseDataset)
    return;
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    const int type = m_source->currentText() == QLatin1String("From Inline") ? InlineTracking : CrosslineTracking;
    // A local name keeps the field's earlier text when the chooser is cancelled.
    QString name;
    if (hooks.chooseDataset(seismic, type, name))
      m_dataset->setText(name);
  });
}

} // namespace Kalvor

/*
 * Rebuilds its combo box from the object's present children whenever updateRef is called; the
 * constructor fills it the same way.
 */
#include "SeismicAttributeWidget.h"

#include "DBaseGenericVTKDataSet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <vtkImageData.h>

namespace Kalvor {

SeismicAttributeWidget::SeismicAttributeWidget(const DBaseRef<DBaseObject>& ref, QWidget* parent)
    : QWidget(parent), m_combo(new QComboBox(this))
{
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_combo);
  updateRef(ref);
}

void SeismicAttributeWidget::updateRef(const DBaseRef<DBaseObject>& ref)
{
  // Clearing drops the earlier choice too. The first item added to an empty combo box becomes
  // current, so the empty entry is selected after an update, and it is there even for a null
  // object.
  m_combo->clear();
  m_combo->addItem(QString());
  if (ref.null())
    return;
  const QString imageType = dbase_typename<DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>();
  ref.for_each_child([this, &imageType](DBaseRef<DBaseObject> child) {
    // A line keeps its own samples in its "seismic" child: that is the empty entry.
    if (child.is_a(imageType) && child.name() != QLatin1String("seismic"))
      m_combo->addItem(child.name());
    return true;
  });
}

QString SeismicAttributeWidget::currentText() const { return m_combo->currentText(); }

} // namespace Kalvor

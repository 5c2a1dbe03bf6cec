#pragma once
// Chooses an attribute of a seismic object: an empty entry (the object's own
// samples) followed by the names of its image children.

#include "DBaseRef.h"

#include <QWidget>

class QComboBox;

namespace Kalvor {

class SeismicAttributeWidget : public QWidget {
  Q_OBJECT
public:
  SeismicAttributeWidget(const DBaseRef<DBaseObject>& ref, QWidget* parent = nullptr);

  void updateRef(const DBaseRef<DBaseObject>& ref);
  QString currentText() const;
  QComboBox* comboBox() const { return m_combo; }

private:
  QComboBox* m_combo;
};

} // namespace Kalvor

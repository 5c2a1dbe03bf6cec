#pragma once
// External cube settings: the cube whose amplitudes at the surface points
// become the attribute.

#include "HuxDialogHooks.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxAttributePageExternalCube : public QWidget {
  Q_OBJECT
public:
  explicit HuxAttributePageExternalCube(QWidget* parent = nullptr);
  ~HuxAttributePageExternalCube() override;

  QLineEdit* externalCubeEdit() const { return m_external; }

  HuxDialogHooks hooks;

signals:
  void externalCubeChanged(QString text);

public slots:
  void externalCubeBrowserClicked();

private:
  QLineEdit* m_external;
  QPushButton* m_browse;
};

} // namespace Kalvor

#pragma once
// RMS settings: the time window around each surface point and an optional
// external cube whose traces are read instead of the input cube's.

#include "HuxDialogHooks.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxAttributePageRMS : public QWidget {
  Q_OBJECT
public:
  explicit HuxAttributePageRMS(QWidget* parent = nullptr);
  ~HuxAttributePageRMS() override;

  QLineEdit* topEdit() const { return m_top; }
  QLineEdit* bottomEdit() const { return m_bottom; }
  QLineEdit* externalCubeEdit() const { return m_external; }
  // The window texts read as base-10 integers, 0 when a text is no number.
  int windowTop() const;
  int windowBottom() const;

  HuxDialogHooks hooks;

signals:
  void externalCubeChanged(QString text);

public slots:
  void externalCubeBrowserClicked();

private:
  QLineEdit* m_top;
  QLineEdit* m_bottom;
  QLineEdit* m_external;
  QPushButton* m_browse;
};

} // namespace Kalvor

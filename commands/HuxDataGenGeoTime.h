#pragma once
// The GeoTime dialog: an inline and a crossline time-dip cube and a result
// folder; run makes the "GeoTime" bricked cube beside the inline time-dip
// cube. Unfinished: nothing in the module builds it and run uses only the
// inline time-dip cube.

#include "HuxDialogHooks.h"

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"

#include <QWidget>

class QLineEdit;

namespace Kalvor {

class HuxDataGenGeoTime : public QWidget {
  Q_OBJECT
public:
  explicit HuxDataGenGeoTime(QWidget* parent = nullptr);
  ~HuxDataGenGeoTime() override;

  QLineEdit* inlineDipField() const { return m_idtEdit; }
  QLineEdit* crosslineDipField() const { return m_cdtEdit; }
  QLineEdit* resultField() const { return m_resultEdit; }
  HuxDialogHooks hooks;

public slots:
  void idtBrowserClicked();
  void cdtBrowserClicked();
  void resultDirBrowserClicked();
  void run();

private:
  void browseCube(QLineEdit* edit, DBaseRef<DBaseSeismicCube>& cube);

  DBaseRef<DBaseSeismicCube> m_idt;
  DBaseRef<DBaseSeismicCube> m_cdt;
  DBaseRef<DBaseObject> m_result;
  QLineEdit* m_idtEdit = nullptr;
  QLineEdit* m_cdtEdit = nullptr;
  QLineEdit* m_resultEdit = nullptr;
};

} // namespace Kalvor

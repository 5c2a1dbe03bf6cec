#pragma once
// Parameter page of the surface import: the surfaces' inline and crossline
// increments, the cube's steps unless the user defines the gridding space.

#include "JobWizardParaPage.h"

#include "DBaseObject.h"
#include "DBaseRef.h"

class QGroupBox;
class QLineEdit;
class QStatusBar;

namespace Kalvor {

class HuxSurfaceImportParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxSurfaceImportParaPage(QWidget* parent = nullptr);
  ~HuxSurfaceImportParaPage() override;

  QGroupBox* griddingGroup() const { return m_group; }
  QLineEdit* deltaInlineEdit() const { return m_deltaInline; }
  QLineEdit* deltaCrosslineEdit() const { return m_deltaCrossline; }
  QStatusBar* messageBar() const { return m_messages; }

public slots:
  void restoreDefaultInterval(bool checked);
  void intervalChanged(QString text);
  void setSeismicDataset(DBaseRef<DBaseObject> ref);

private:
  QGroupBox* m_group;
  QLineEdit* m_deltaInline;
  QLineEdit* m_deltaCrossline;
  DBaseRef<DBaseObject> m_seismic;
  QStatusBar* m_messages;
};

} // namespace Kalvor

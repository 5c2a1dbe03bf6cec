#pragma once
// A plane in the 3D view that the user drags (handles resize it, the plane
// itself moves); it sends vtkCommand::InteractionEvent while it is dragged.
// The view may stretch the vertical axis; the unscaled getters give the
// plane's points with that stretch taken out. Key 'i' in the view switches it
// on and off.

#include <vtkPlaneWidget.h>

namespace Kalvor {

class SeisPlaneWidget : public vtkPlaneWidget {
public:
  static SeisPlaneWidget* New();
  vtkTypeMacro(SeisPlaneWidget, vtkPlaneWidget)

  void GetUnscaledOrigin(double origin[3]);
  void GetUnscaledPoint1(double point[3]);
  void GetUnscaledPoint2(double point[3]);

  // The view's vertical stretch (1 keeps z as it is).
  void SetZScale(double scale);
  double GetZScale() const { return m_zScale; }

protected:
  SeisPlaneWidget();
  ~SeisPlaneWidget() override;

private:
  SeisPlaneWidget(const SeisPlaneWidget&) = delete;
  void operator=(const SeisPlaneWidget&) = delete;

  void unscale(double point[3]) const;

  double m_zScale = 1.0;
};

} // namespace Kalvor

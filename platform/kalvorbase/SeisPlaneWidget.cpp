/*
 * Reads the plane's points from VTK and divides only their z by the view's stretch: with a scale
 * of 4, a drawn z of -8000 is returned as -2000.
 */
#include "SeisPlaneWidget.h"

#include <vtkObjectFactory.h>

namespace Kalvor {

vtkStandardNewMacro(SeisPlaneWidget);

SeisPlaneWidget::SeisPlaneWidget() = default;
SeisPlaneWidget::~SeisPlaneWidget() = default;

void SeisPlaneWidget::unscale(double point[3]) const { point[2] /= m_zScale; }

void SeisPlaneWidget::GetUnscaledOrigin(double origin[3])
{
  GetOrigin(origin);
  unscale(origin);
}

void SeisPlaneWidget::GetUnscaledPoint1(double point[3])
{
  GetPoint1(point);
  unscale(point);
}

void SeisPlaneWidget::GetUnscaledPoint2(double point[3])
{
  GetPoint2(point);
  unscale(point);
}

void SeisPlaneWidget::SetZScale(double scale)
{
  // Zero and negative scales are ignored and the former one stays, so unscale never divides by
  // zero.
  if (scale > 0.0)
    m_zScale = scale;
}

} // namespace Kalvor

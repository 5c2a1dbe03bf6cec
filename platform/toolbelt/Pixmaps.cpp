/*
 * Loads an icon and tags it with the application's pixel ratio, when a QGuiApplication exists.
 */
#include "Pixmaps.h"

#include <QGuiApplication>

namespace Kalvor {

QPixmap dpiPixmap(const QString& resource)
{
  QPixmap pixmap(resource);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    pixmap.setDevicePixelRatio(app->devicePixelRatio());
  return pixmap;
}

} // namespace Kalvor

// The brick reader of a bricked cube, kept apart because it needs toolbelt's
// bricked-cube access.

#include "DBaseSeismicBrickCube.h"

#include "Streamer3DGridReader.h"

#include <QFile>

namespace Kalvor {

std::shared_ptr<Streamer3DGridReader> DBaseSeismicBrickCube::get_brick_reader() const
{
  const QString path = kvfPath();
  if (!QFile::exists(path))
    return nullptr;
  try {
    return std::make_shared<Streamer3DGridReader>(path.toStdString());
  } catch (const std::exception&) {
    return nullptr;
  }
}

} // namespace Kalvor

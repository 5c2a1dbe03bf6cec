#pragma once
#include <QDataStream>

namespace Kalvor {

// The one stream version every stored blob is written and read with.
QDataStream::Version qdatastream_version();

} // namespace Kalvor

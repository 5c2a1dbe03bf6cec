/*
 * Pins the serialisation format to that of Qt 5.12, whichever newer Qt release runs the program.
 */
#include "DataStreamVersion.h"

namespace Kalvor {

QDataStream::Version qdatastream_version() { return QDataStream::Qt_5_12; }

} // namespace Kalvor

#include "KvCursor.h"

namespace Kalvor {

KvCursor& KvCursor::instance()
{
  static KvCursor cursor;
  return cursor;
}

} // namespace Kalvor

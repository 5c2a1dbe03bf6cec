/*
 * Returns a fixed literal, so reporting the missing object allocates no memory.
 */
#include "DBaseNullRefException.h"

namespace Kalvor {

const char* DBaseNullRefException::what() const noexcept { return "The referenced object does not exist"; }

} // namespace Kalvor

#include "HuxTablePtr.h"

namespace Kalvor {

HuxTablePtr::~HuxTablePtr() = default;

} // namespace Kalvor

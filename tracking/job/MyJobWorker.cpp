#include "MyJobWorker.h"

namespace Kalvor {

MyJobWorker::~MyJobWorker() = default;

} // namespace Kalvor

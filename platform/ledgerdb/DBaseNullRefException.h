#pragma once
// Access through a reference whose object no longer exists (or never did).

#include <exception>

namespace Kalvor {

class DBaseNullRefException : public std::exception {
public:
  const char* what() const noexcept override;
};

} // namespace Kalvor

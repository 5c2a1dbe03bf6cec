#pragma once
// Error of the project database's references: a reference of the wrong object
// type. Deliberately not a std::runtime_error, so a handler for those lets it pass.

#include <QString>
#include <exception>
#include <string>

namespace Kalvor {

class DBaseException : public std::exception {
public:
  explicit DBaseException(const QString& message);
  const char* what() const noexcept override;
  QString message() const;

private:
  std::string m_message;
};

} // namespace Kalvor

#pragma once
// Failure of a command's run that the host shows to the user.

#include <QString>
#include <exception>
#include <string>

namespace Kalvor {

class CommandException : public std::exception {
public:
  explicit CommandException(const QString& message);
  const char* what() const noexcept override;
  QString message() const;

private:
  std::string m_message;
};

} // namespace Kalvor

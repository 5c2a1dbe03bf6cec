/*
 * Holds the message as a std::string, so the pointer what() returns lasts while the exception is
 * unchanged.
 */
#include "CommandException.h"

namespace Kalvor {

CommandException::CommandException(const QString& message) : m_message(message.toStdString()) {}

const char* CommandException::what() const noexcept { return m_message.c_str(); }

QString CommandException::message() const { return QString::fromStdString(m_message); }

} // namespace Kalvor

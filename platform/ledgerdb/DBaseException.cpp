/*
 * Stores the text as a std::string, which backs the pointer from what() and converts back in
 * message().
 */
#include "DBaseException.h"

namespace Kalvor {

DBaseException::DBaseException(const QString& message) : m_message(message.toStdString()) {}

const char* DBaseException::what() const noexcept { return m_message.c_str(); }

QString DBaseException::message() const { return QString::fromStdString(m_message); }

} // namespace Kalvor

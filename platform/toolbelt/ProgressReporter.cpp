/*
 * Forwards steps to a sink made once, in the constructor, so a later setFactory affects just the
 * reporters created after it.
 */
#include "ProgressReporter.h"

namespace Kalvor {

namespace {

// Constructed on first use, so a static initialiser elsewhere can install a factory whatever the
// initialisation order.
ProgressReporter::Factory& factory()
{
  static ProgressReporter::Factory instance;
  return instance;
}

} // namespace

ProgressReporter::ProgressReporter(const QString& title, int minimum, int maximum)
{
  if (factory())
    m_sink = factory()(title, minimum, maximum);
}

ProgressReporter::~ProgressReporter() = default;

void ProgressReporter::setValue(int value)
{
  if (m_sink)
    m_sink->setValue(value);
}

bool ProgressReporter::wasCanceled() const { return m_sink && m_sink->wasCanceled(); }

ProgressReporter::Factory ProgressReporter::setFactory(Factory f)
{
  Factory previous = std::move(factory());
  factory() = std::move(f);
  return previous;
}

} // namespace Kalvor

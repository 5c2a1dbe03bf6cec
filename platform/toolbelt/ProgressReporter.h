#pragma once
// Progress of long work in the calling thread, for code that links no widgets:
// a titled range and a value. What the user sees comes from a factory the
// host's widget library installs (a modal progress window); without one the
// steps go nowhere.

#include <QString>

#include <functional>
#include <memory>

namespace Kalvor {

class ProgressReporter {
public:
  class Sink {
  public:
    virtual ~Sink() = default;
    virtual void setValue(int value) = 0;
    virtual bool wasCanceled() const { return false; }
  };
  using Factory = std::function<std::unique_ptr<Sink>(const QString& title, int minimum, int maximum)>;

  ProgressReporter(const QString& title, int minimum, int maximum);
  ~ProgressReporter();
  ProgressReporter(const ProgressReporter&) = delete;
  ProgressReporter& operator=(const ProgressReporter&) = delete;

  void setValue(int value);
  // True once the user pressed the window's Cancel.
  bool wasCanceled() const;

  // Replaces the factory; returns the one it replaced.
  static Factory setFactory(Factory factory);

private:
  std::unique_ptr<Sink> m_sink;
};

} // namespace Kalvor

#pragma once
// The host's command under construction: a first word, then arguments. The
// cad functions run it in the host interpreter on the active data set; the
// host leaves its result as the new active data set. A command that fails
// (or finds no interpreter) leaves no active data set, so callers never take
// their own input back as the host's answer.

#include <string>
#include <vector>

#include <QStringList>

namespace Kalvor {

class KvSaveReturnArgument {
public:
  // The first word; surrounding white space (the trailing newline) is dropped.
  KvSaveReturnArgument& operator<<(const std::string& first);
  // Ends the first word: what follows are arguments.
  void ArgBlank();
  void AddArg(const std::string& argument);

  QStringList words() const;
  void clear();
  // Runs the command and clears it; returns the Tcl result code.
  int run();

private:
  std::string m_first;
  std::vector<std::string> m_arguments;
};

extern KvSaveReturnArgument activeCommand;

// Gridding, contouring and ortho lines: each runs activeCommand.
int cadGrp();
int cadSma();
int cadOco();

// An int's decimal text.
std::string itoa(int value);

} // namespace Kalvor

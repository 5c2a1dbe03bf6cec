/*
 * Gathers the words of one host command in the shared activeCommand and evaluates them in the Tcl
 * interpreter. Callers stream the first word, add the arguments and then call a cad function; the
 * cad functions all go through run(). Each run empties the builder, so the next command starts
 * from nothing.
 */
#include "KvSaveReturnArgument.h"

#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QRegExp>
#include <tcl.h>

namespace Kalvor {

KvSaveReturnArgument activeCommand;

KvSaveReturnArgument& KvSaveReturnArgument::operator<<(const std::string& first)
{
  m_first += first;
  return *this;
}

void KvSaveReturnArgument::ArgBlank() {}

void KvSaveReturnArgument::AddArg(const std::string& argument) { m_arguments.push_back(argument); }

QStringList KvSaveReturnArgument::words() const
{
  // "ssc nog\n": the first word may carry a sub-command of its own.
  QStringList words = QString::fromStdString(m_first).split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // An argument stays one word even with spaces in it: "a b" is one word here but two in m_first.
  for (const std::string& argument : m_arguments)
    words.append(QString::fromStdString(argument));
  return words;
}

void KvSaveReturnArgument::clear()
{
  m_first.clear();
  m_arguments.clear();
}

int KvSaveReturnArgument::run()
{
  // The words are copied out before clear(), so the builder is empty even when the command fails.
  const QStringList all = words();
  clear();
  Tcl_Interp* interp = tcl_interp();
  int code = TCL_ERROR;
  if (interp && !all.isEmpty()) {
    // Words travel as list elements: nothing in them is substituted.
    TclList command(interp, all.first());
    for (int i = 1; i < all.size(); ++i)
      command.app(all[i]);
    code = command.eval();
  }
  if (code != TCL_OK)
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
  return code;
}

int cadGrp() { return activeCommand.run(); }
int cadSma() { return activeCommand.run(); }
int cadOco() { return activeCommand.run(); }

std::string itoa(int value) { return std::to_string(value); }

} // namespace Kalvor

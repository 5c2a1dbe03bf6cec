/*
 * Lets the user pick a seismic line and accepts only a DBaseSeismicLine, with a message when no
 * project is loaded or another type was picked.
 */
#include "HuxAttributeLineChoice.h"

#include "DBaseSeismicLine.h"
#include "Projects.h"

#include <QCoreApplication>

namespace Kalvor {

// The choice is overwritten before it is checked, so callers may use it only when the result is
// true.
bool chooseAttributeLine(const HuxDialogHooks& hooks, HuxHostChoice& choice)
{
  const QString title = QStringLiteral("HUX Data Generation");
  if (Projects::empty()) {
    hooks.message({HuxMessage::Information, title, QCoreApplication::translate("HuxAttributePlot", "No projects loaded")});
    return false;
  }
  choice = hooks.browseHost(HuxDialogHooks::Seismics,
                            QCoreApplication::translate("HuxAttributePlot", "Select seismic dataset"));
  // A cancelled browse ends silently.
  if (!choice.valid || choice.project.isEmpty())
    return false;
  if (!choice.ref.is_a(DBaseSeismicLine::staticTypeName())) {
    hooks.message({HuxMessage::Warning, title,
                   QCoreApplication::translate("HuxAttributePlot", "You did not select a seismic dataset\n") +
                       QCoreApplication::translate("HuxAttributePlot", "Selection cancelled")});
    return false;
  }
  return true;
}

} // namespace Kalvor

/*
 * Lets scripts create a command by its type name, fill it from text, run it on a project object
 * and get the path of the output back. The types come from a registry which is filled from the
 * export table of a loaded module library, so a module has to be bound before its types can be
 * listed or run. Helpers report failure by returning false with a reason, while a running command
 * throws; the script side turns both into Tcl errors.
 */
#include "HostCommandFramework.h"

#include "CommandExport.h"
#include "CommandProperties.h"
#include "CommandRegistry.h"
#include "DBase.h"
#include "HostProjectDisplay.h"
#include "HostTclText.h"
#include "Projects.h"

#include <QApplication>
#include <QMetaProperty>
#include <QCursor>
#include <QFile>
#include <tcl.h>

#include <dlfcn.h>

namespace Kalvor {

namespace {

QString str(Tcl_Obj* o) { return hostTclString(o); }

// Returns TCL_ERROR after setting the message, so a handler can report and leave in one statement.
int fail(Tcl_Interp* interp, const QString& message)
{
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message.toUtf8().constData(), -1));
  return TCL_ERROR;
}

int runCommand(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  // The count includes the words "command" and "run", the type and the object; what follows must
  // come in pairs. So 4 or 6 words pass and 5 do not.
  if (objc < 4 || (objc - 4) % 2 != 0) {
    Tcl_WrongNumArgs(interp, 2, objv, "TYPE OBJECT ?-property value ...?");
    return TCL_ERROR;
  }
  const QString type = str(objv[2]);
  std::unique_ptr<AbstractCommand> command = CommandRegistry::create(type);
  if (!command)
    return fail(interp, QStringLiteral("unknown command type \"%1\": must be one of %2")
                            .arg(type, CommandRegistry::types().join(QStringLiteral(", "))));
  const DBaseRef<DBaseObject> target = hostObjectFromName(str(objv[3]));
  if (target.null())
    return fail(interp, QStringLiteral("no project object \"%1\"").arg(str(objv[3])));
  for (int i = 4; i < objc; i += 2) {
    QString name = str(objv[i]);
    if (!name.startsWith(QLatin1Char('-')))
      return fail(interp, QStringLiteral("expected -property, got \"%1\"").arg(name));
    QString error;
    // mid(1) drops the leading dash. Properties are applied in the order given, and the first one
    // refused ends the call before the command has run.
    if (!setCommandProperty(*command, name.mid(1), str(objv[i + 1]), &error))
      return fail(interp, error);
  }
  // Tcl is C code, so an exception must not pass through it. The message becomes the script's
  // error instead.
  try {
    runHostCommand(*command, target);
  } catch (const std::exception& e) {
    return fail(interp, QString::fromUtf8(e.what()));
  }
  // A command whose output is null gives an empty result, since the path of a null reference is an
  // empty string.
  Tcl_SetObjResult(interp, Tcl_NewStringObj(hostObjectPath(command->get_output()).toUtf8().constData(), -1));
  return TCL_OK;
}

int listTypes(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc > 3) {
    Tcl_WrongNumArgs(interp, 2, objv, "?OBJECT?");
    return TCL_ERROR;
  }
  QStringList types = CommandRegistry::types();
  if (objc == 3) {
    const DBaseRef<DBaseObject> target = hostObjectFromName(str(objv[2]));
    if (target.null())
      return fail(interp, QStringLiteral("no project object \"%1\"").arg(str(objv[2])));
    types = CommandRegistry::typesFor(target);
  }
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const QString& t : types)
    Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(t.toUtf8().constData(), -1));
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}

int commandCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  // The order matters: index 0 selects run and the other entry lists the types. The null pointer
  // ends the table for Tcl.
  static const char* const subcommands[] = {"run", "types", nullptr};
  if (objc < 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "subcommand ?arg ...?");
    return TCL_ERROR;
  }
  int index = 0;
  // Tcl also accepts a unique abbreviation such as "r" and writes the error message itself, so
  // nothing is added on failure.
  if (Tcl_GetIndexFromObj(interp, objv[1], subcommands, "subcommand", 0, &index) != TCL_OK)
    return TCL_ERROR;
  return index == 0 ? runCommand(interp, objc, objv) : listTypes(interp, objc, objv);
}

} // namespace

bool bindModuleCommands(const QString& libraryPath, QString* error)
{
  // The library is loaded already (Tcl's load): this only finds its handle.
  void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    if (error)
      *error = QStringLiteral("%1 is not loaded").arg(libraryPath);
    return false;
  }
  auto exports = reinterpret_cast<CommandExportsFunction>(dlsym(handle, "kalvor_command_exports"));
  if (!exports) {
    dlclose(handle);
    // The emptied text lets the caller tell a library without commands from one that is not
    // loaded, as both return false.
    if (error)
      error->clear();
    return false;
  }
  std::vector<CommandExport> table;
  exports(&table);
  for (const CommandExport& command : table)
    CommandRegistry::add(command);
  // Gives back only the reference that dlopen added above. The library stays in memory through its
  // earlier load.
  dlclose(handle);
  return true;
}

bool setCommandProperty(AbstractCommand& command, const QString& name, const QString& value, QString* error)
{
  const int index = commandPropertyIndex(command, name);
  // References are looked up only when no property has that name, so a property wins over a
  // reference of the same name.
  const QString reference = index < 0 ? commandReferenceName(command, name) : QString();
  if (!reference.isEmpty())
    return setCommandReference(command, reference, value, error);
  if (index < 0) {
    if (error)
      *error = QStringLiteral("\"%1\" has no property \"%2\"").arg(command.commandType(), name);
    return false;
  }
  const QMetaProperty property = command.metaObject()->property(index);
  QVariant v;
  // Fails both when the text does not convert to the property's type and when the property refuses
  // the converted value.
  if (!commandPropertyValue(property, value, v) || !property.write(&command, v)) {
    if (error)
      *error = QStringLiteral("\"%1\" is no value for %2").arg(value, name);
    return false;
  }
  return true;
}

bool setCommandReference(AbstractCommand& command, const QString& name, const QString& value, QString* error)
{
  // An empty path clears the reference.
  DBaseRef<DBaseObject> object;
  // Blank text, spaces included, leaves the object null, and that null reference is what clears
  // the old one. A name that is given but not found is an error and leaves the reference as it
  // was.
  if (!value.trimmed().isEmpty()) {
    object = hostObjectFromName(value.trimmed());
    if (object.null()) {
      if (error)
        *error = QStringLiteral("no project object \"%1\" for %2").arg(value, name);
      return false;
    }
  }
  try {
    // A refusal arrives as an exception and is turned into false here, so callers handle it like a
    // bad property value.
    command.setReference(name, object);
  } catch (const std::exception& e) {
    if (error)
      *error = QStringLiteral("\"%1\" is no value for %2: %3").arg(value, name, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

QString hostObjectPath(const DBaseRefIFace& object)
{
  if (object.null())
    return QString();
  return projectName(object.dbase()) + object.path_as_string();
}

void runHostCommand(AbstractCommand& command, const DBaseRef<DBaseObject>& target)
{
  // Without a QApplication, as in a run with only a core application, there is no cursor to
  // change.
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (gui)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor when execute throws as well. Override cursors are stacked
  // in Qt, so each set needs exactly one restore.
  struct Restore {
    bool gui;
    ~Restore()
    {
      if (gui)
        QApplication::restoreOverrideCursor();
    }
  } restore{gui};
  command.execute(target);
}

void registerHostCommandFramework(Tcl_Interp* interp)
{
  Tcl_CreateObjCommand(interp, "command", commandCommand, nullptr, nullptr);
}

} // namespace Kalvor

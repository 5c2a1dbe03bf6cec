#pragma once
// The host's side of the command framework.
//
// At module load the host reads the module library's exported command table
// ("kalvor_command_exports"), registers its command types and binds each
// named operation to the module's handler for each object type.
//
// Scripts run commands with the Tcl command
//   command run TYPE OBJECT ?-property value ...?   -> the output object as PROJECT/PATH
//   command types ?OBJECT?                           -> the command types (that apply to OBJECT)
// OBJECT is a name as "mhi" takes it ("project/Seismic/Cube"); properties are
// the command's Qt properties, with or without their trailing "_", and its
// references (AbstractCommand::referenceNames), whose value is an object
// named the same way (an empty value clears the reference).

#include "AbstractCommand.h"
#include "DBaseRef.h"

#include <QString>

struct Tcl_Interp;

namespace Kalvor {

// Registers the commands of a loaded module library; false with the reason
// when the library exports none (a module without commands is no error:
// error stays empty then).
bool bindModuleCommands(const QString& libraryPath, QString* error);

// Sets a command property from text; false with the reason for an unknown
// property or a value of the wrong type.
bool setCommandProperty(AbstractCommand& command, const QString& name, const QString& value, QString* error);

// Sets a command reference to the object of that name; false with the reason
// when there is no such object or it is of the wrong kind.
bool setCommandReference(AbstractCommand& command, const QString& name, const QString& value, QString* error);

// The text form of an object for scripts: the project's name and the object's path.
QString hostObjectPath(const DBaseRefIFace& object);

// Runs the command on the target with a wait cursor; the command's own
// progress shows modally. Exceptions pass to the caller.
void runHostCommand(AbstractCommand& command, const DBaseRef<DBaseObject>& target);

void registerHostCommandFramework(Tcl_Interp* interp);

} // namespace Kalvor

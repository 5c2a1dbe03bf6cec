#pragma once
// What the command editors share: a labelled row and the choice of a host
// object through the editor's hooks.

#include "HuxDialogHooks.h"

class QLineEdit;
class QWidget;

namespace Kalvor {

// A widget holding label and the fields side by side.
QWidget* huxEditorRow(QWidget* parent, const QString& label, std::initializer_list<QWidget*> fields);

// The host object the user chose; invalid when no project is loaded (the user
// is told so under title), when cancelled, or when the project name is empty.
HuxHostChoice huxBrowseHostObject(const HuxDialogHooks& hooks, const QString& title,
                                  HuxDialogHooks::BrowseFilter filter, const QString& prompt);

// The extrema editors' choice: on a valid choice target shows the project name
// followed by the object's path and ref becomes the object.
void huxChooseHostObject(const HuxDialogHooks& hooks, const QString& title, HuxDialogHooks::BrowseFilter filter,
                         const QString& prompt, QLineEdit* target, DBaseRef<DBaseObject>& ref);

} // namespace Kalvor

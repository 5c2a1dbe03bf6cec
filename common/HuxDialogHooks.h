#pragma once
// What the module's dialogs ask of the user through modal windows: message
// boxes, a line of text, the host's object browser and the module's dataset
// explorer.
// Each dialog holds one set, made with the real modal windows; tests replace
// them with functions that answer as a user would.

#include "DBaseRef.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Kalvor {

struct HuxMessage {
  enum Kind { Information, Warning };
  Kind kind = Information;
  QString title;
  QString text;
  QStringList buttons{QStringLiteral("OK")};
  int defaultButton = 0;
};

struct HuxHostChoice {
  bool valid = false;
  QString project;
  DBaseRef<DBaseObject> ref;
};

struct HuxDialogHooks {
  enum BrowseFilter { Seismics, Folders };

  // Returns the index of the pressed button in message.buttons (-1 when closed).
  std::function<int(const HuxMessage& message)> message;
  // False when cancelled.
  std::function<bool(const QString& title, const QString& label, QString& answer)> askText;
  std::function<HuxHostChoice(BrowseFilter filter, const QString& prompt)> browseHost;
  // A dataset of that kind in the object's module database; false when cancelled.
  std::function<bool(const DBaseRef<DBaseObject>& object, int type, QString& name)> chooseDataset;

  // The real modal windows, parented to the dialog.
  static HuxDialogHooks modal(QWidget* parent);

  // The dataset explorer lives in the database folder, above this one: it
  // installs itself as the modal dataset choice.
  using DatasetChooser = std::function<bool(const DBaseRef<DBaseObject>& object, int type, QString& name)>;
  static void setModalDatasetChooser(DatasetChooser chooser);
};

// Before a dialog writes a file that exists, the user is asked: "Replace"
// (write it), "Skip" (leave this file as it is) or "Cancel" (write no more).
// A dialog writing one file writes it only on ExistingFile::Write.
enum class ExistingFile { Write, Skip, Cancel };
ExistingFile askBeforeReplacing(const HuxDialogHooks& hooks, const QString& title, const QString& path);

// Runs a slot's work; an exception becomes a warning box titled title, so
// that none leaves the slot.
void huxGuarded(const HuxDialogHooks& hooks, const QString& title, const std::function<void()>& work);

} // namespace Kalvor

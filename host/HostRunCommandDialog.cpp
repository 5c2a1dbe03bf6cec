/*
 * Offers the commands that fit a project object, lets the user edit one and runs it. Choosing a
 * command creates it with default values together with its editor; run() copies the editor's
 * values into the command, executes it and compares the project's object ids before and after to
 * find what was created. New cubes and data sets are then shown through the workspace. The editor
 * works on the command, so it must be deleted before the command is.
 */
#include "HostRunCommandDialog.h"

#include "CommandEditor.h"
#include "CommandPropertyEditor.h"
#include "CommandRegistry.h"
#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseVTKDataSet.h"
#include "HostCommandFramework.h"
#include "KvWorkspace.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace Kalvor {

namespace {

const char* const Title = "Run command";

void collectIds(const DBaseRef<DBaseObject>& object, std::set<qint64>& ids)
{
  if (const DBaseObject* o = object.object())
    ids.insert(o->id());
  object.for_each_child([&](DBaseRef<DBaseObject> child) {
    collectIds(child, ids);
    return true;
  });
}

// Lists a parent ahead of its children. run() relies on that order to know whether a cube was
// shown by the time it meets the cube's children.
void collectNew(const DBaseRef<DBaseObject>& object, const std::set<qint64>& before,
                std::vector<DBaseRef<DBaseObject>>& out)
{
  if (const DBaseObject* o = object.object(); o && !before.count(o->id()))
    out.push_back(object);
  object.for_each_child([&](DBaseRef<DBaseObject> child) {
    collectNew(child, before, out);
    return true;
  });
}

} // namespace

HostRunCommandDialog::HostRunCommandDialog(const DBaseRef<DBaseObject>& target, QWidget* parent)
    : QDialog(parent), m_target(target)
{
  setWindowTitle(QStringLiteral("Run command on %1").arg(target.name()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_chooser = new QComboBox(this);
  m_chooser->addItems(CommandRegistry::typesFor(target));
  form->addRow(new QLabel(QStringLiteral("Command:"), this), m_chooser);
  layout->addLayout(form);
  m_editorArea = new QVBoxLayout;
  layout->addLayout(m_editorArea);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* runButton = buttons->addButton(QStringLiteral("Run"), QDialogButtonBox::AcceptRole);
  runButton->setObjectName(QStringLiteral("runButton"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The button box's accepted signal is not connected, so this handler alone closes the dialog
  // after Run, and only when run() succeeded.
  connect(runButton, &QPushButton::clicked, this, [this] {
    if (run())
      accept();
  });
  connect(m_chooser, qOverload<int>(&QComboBox::currentIndexChanged), this, &HostRunCommandDialog::chooseCommand);
  // The chooser was filled before the signal was connected, so the first command has to be set up
  // by hand. With no commands the index is -1 and the dialog stays without command and editor.
  chooseCommand(m_chooser->currentIndex());
}

// Members are destroyed before the QObject base deletes child widgets. Left to that, the editor
// would outlive m_command.
HostRunCommandDialog::~HostRunCommandDialog()
{
  // The editor refers to the command: it goes first.
  delete m_editor;
}

void HostRunCommandDialog::chooseCommand(int index)
{
  // The old editor goes before the command it edits, as in the destructor.
  delete m_editor;
  m_editor = nullptr;
  m_command.reset();
  if (index < 0)
    return;
  m_command = CommandRegistry::create(m_chooser->itemText(index));
  if (!m_command)
    return;
  // Defaults are set first, so that the editor is created on a command that already has them.
  m_command->set_default_values();
  m_editor = m_command->createEditor(m_target, this);
  if (m_editor)
    m_editorArea->addWidget(m_editor);
}

bool HostRunCommandDialog::run()
{
  if (!m_command)
    return false;
  // open() does not block: run() returns false while the box is still up, and the box deletes
  // itself when closed.
  const auto warn = [this](const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(Title), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  };
  // A command without an editor skips this step and runs with its default values.
  if (m_editor && !m_editor->updateCommand()) {
    const auto* form = qobject_cast<CommandPropertyEditor*>(m_editor);
    warn(form && !form->error().isEmpty() ? form->error() : QStringLiteral("The command's settings are not valid."));
    return false;
  }
  // The ids must be taken before the run; whatever carries an id outside this set afterwards is
  // new. Without a project the command still runs, but nothing is listed or shown.
  std::set<qint64> before;
  DBase* project = m_target.dbase();
  if (project)
    collectIds(project->root(), before);
  m_created.clear();
  try {
    runHostCommand(*m_command, m_target);
  } catch (const std::exception& e) {
    warn(QString::fromUtf8(e.what()));
    return false;
  }
  if (project) {
    std::vector<DBaseRef<DBaseObject>> created;
    collectNew(project->root(), before, created);
    std::set<QString> shown;
    for (const DBaseRef<DBaseObject>& object : created) {
      const QString path = hostObjectPath(object);
      m_created << path;
      // New data sets and cubes are shown (a cube as its middle inline, without
      // the outline that comes with it).
      const bool cube =
          object.is_a(dbase_typename<DBaseSeismicBrickCube>()) || object.is_a(dbase_typename<DBaseSeismicCube>());
      if (!cube && !object.is_a(dbase_typename<DBaseVTKDataSet>()))
        continue;
      // Skips direct children of a cube shown in this run: once P/Seismic/C is in the set, a new
      // P/Seismic/C/Outline is listed in m_created but not displayed.
      if (shown.count(hostObjectPath(object.parent())))
        continue;
      // The display call comes first in the condition, so a cube that could not be shown is not
      // recorded and its children still get their turn.
      if (KvWorkspace::instance().showProjectObject(path) && cube)
        shown.insert(path);
    }
  }
  return true;
}

void HostRunCommandDialog::installInProjectTree()
{
  ProjectTreeMenu::addProvider([](QMenu* menu, const QString&, const DBaseRef<DBaseObject>& object) {
    if (object.null() || CommandRegistry::typesFor(object).isEmpty())
      return;
    QAction* action = menu->addAction(QString::fromUtf8("Run command…"));
    // The object is captured by value because the action fires after the provider has returned.
    // With the menu as context the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [object] {
      auto* dialog = new HostRunCommandDialog(object, MainWindow::instance());
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      dialog->open();
    });
  });
}

} // namespace Kalvor

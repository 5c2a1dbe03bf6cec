/*
 * Gives the Tcl interpreter short commands that show, hide, label, grid, contour, digitize and
 * store data. One entry function serves them all: it turns the arguments into words, logs them and
 * calls the handler that was registered as client data. Handlers throw on failure, and the entry
 * function makes a Tcl error of it. Many of them work on shared active objects. The gridding and
 * contouring commands take the active data set away and put their result in its place, so the
 * order of commands in a script matters.
 */
#include "HostCommands.h"

#include "HostBodyCommands.h"
#include "HostCommandLog.h"
#include "HostContouring.h"
#include "HostGridding.h"
#include "HostIrapGrid.h"
#include "HostTclText.h"
#include "KvActorHandling.h"
#include "KvHostData.h"
#include "KvPicking.h"
#include "KvPointDigitizer.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "StaticWrapper.h"

#include <QColor>
#include <QMap>
#include <QStringList>
#include <tcl.h>
#include <vtkBillboardTextActor3D.h>
#include <vtkDataSet.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>

#include <stdexcept>

namespace Kalvor {

namespace {

using Words = QStringList;

QString word(Tcl_Obj* obj) { return hostTclString(obj); }

Words wordsOf(int objc, Tcl_Obj* const objv[])
{
  Words words;
  for (int i = 0; i < objc; ++i)
    words.append(word(objv[i]));
  return words;
}

// Does nothing without an active renderer or a window, so commands can call it without a 3D view.
void render()
{
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
}

// The count leaves out the command's own name, which is words[0].
void needArgs(const Words& words, int count, const char* usage)
{
  if (words.size() != count + 1)
    throw std::runtime_error(QStringLiteral("wrong # args: should be \"%1 %2\"").arg(words[0], QLatin1String(usage)).toStdString());
}

void mhi(const Words& words)
{
  needArgs(words, 1, "name");
  const QString& name = words[1];
  KvWorkspace& workspace = KvWorkspace::instance();
  vtkDataSet* active = StaticWrapper<vtkDataSet>::activeKvObject;
  // A data set handed over and not yet named takes this name.
  if (active && !workspace.holds(active))
    workspace.store(name, active);
  if (workspace.contains(name)) {
    if (!workspace.show(name))
      throw std::runtime_error("mhi: no 3D view to show \"" + name.toStdString() + "\"");
    return;
  }
  // Project objects are tried only when the workspace has nothing under this name, so a workspace
  // name hides an equal project name.
  if (!workspace.showProjectObject(name))
    throw std::runtime_error("mhi: no object named \"" + name.toStdString() + "\"");
}

void mlo(const Words& words)
{
  needArgs(words, 1, "name");
  // "^name" names a workspace object explicitly.
  const QString name = words[1].startsWith(QLatin1Char('^')) ? words[1].mid(1) : words[1];
  if (!Mlo(name))
    throw std::runtime_error("mlo: no object named \"" + words[1].toStdString() + "\"");
}

void dhi(const Words& words)
{
  needArgs(words, 1, "pattern");
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  // Without a view there is nothing to hide, so this is no error.
  if (!handling)
    return;
  const QByteArray pattern = words[1].toUtf8();
  for (const auto& collection : handling->PropCollections()) {
    const QByteArray name = collection->objectName().toUtf8();
    // The pattern follows Tcl's glob rules: "sei*" hides "seismic" but not "Seismic". The view is
    // drawn once, after the whole loop.
    if (pattern == "*" || Tcl_StringMatch(name.constData(), pattern.constData()))
      collection->setVisibility(0);
  }
  render();
}

double number(const Words& words, int index)
{
  bool ok = false;
  // A missing word leaves ok false and is reported as an empty text.
  const double value = index < words.size() ? words[index].toDouble(&ok) : 0.0;
  if (!ok)
    throw std::runtime_error("tx2: expected a number but got \"" + (index < words.size() ? words[index] : QString()).toStdString() + "\"");
  return value;
}

QColor colourOf(const QString& name)
{
  static const QMap<QString, QColor> colours = {
      {QStringLiteral("bla"), Qt::black}, {QStringLiteral("whi"), Qt::white}, {QStringLiteral("red"), Qt::red},
      {QStringLiteral("gre"), Qt::green}, {QStringLiteral("blu"), Qt::blue},  {QStringLiteral("yel"), Qt::yellow}};
  if (!colours.contains(name))
    throw std::runtime_error("tx2: unknown colour \"" + name.toStdString() + "\"");
  return colours.value(name);
}

// The defaults stand for words that are not given. hasText tells an empty text that was given from
// a missing one.
struct Label {
  double size = 1.0;
  QColor colour = Qt::white;
  double position[3] = {0.0, 0.0, 0.0};
  QString text;
  bool hasText = false;
};

Label parseLabel(const Words& words)
{
  Label label;
  label.size = number(words, 1);
  // Each key moves i past its own values. In "tx2 1.5 col x red coor 1 2 3 txt Hi" it goes from 2
  // to 5, 9 and 11. A key given twice keeps the later value.
  int i = 2;
  while (i < words.size()) {
    const QString& key = words[i];
    // The word between "col" and the colour is skipped unread. A "col" with too few words after it
    // falls through to the error at the end.
    if (key == QLatin1String("col") && i + 2 < words.size()) {
      label.colour = colourOf(words[i + 2]);
      i += 3;
    } else if (key == QLatin1String("coor")) {
      // Missing coordinates are caught by number, so this branch needs no length check of its own.
      for (int axis = 0; axis < 3; ++axis)
        label.position[axis] = number(words, i + 1 + axis);
      i += 4;
    } else if (key == QLatin1String("txt") && i + 1 < words.size()) {
      label.text = words[i + 1];
      label.hasText = true;
      i += 2;
    } else {
      throw std::runtime_error("tx2: unexpected word \"" + key.toStdString() + "\"");
    }
  }
  if (!label.hasText)
    throw std::runtime_error("tx2: missing txt");
  return label;
}

void tx2(const Words& words)
{
  // The words are parsed before the view is looked up, so a bad label fails without adding
  // anything.
  const Label label = parseLabel(words);
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (!renderer || !handling)
    throw std::runtime_error("tx2: no 3D view");
  auto actor = vtkSmartPointer<vtkBillboardTextActor3D>::New();
  const QByteArray text = label.text.toUtf8();
  actor->SetInput(text.constData());
  actor->SetPosition(label.position[0], label.position[1], label.position[2]);
  // Size 1 gives a font of 24 and 1.5 gives 36. Adding 0.5 rounds to the nearest size: 0.7 gives
  // 16.8, which becomes 17 and not 16.
  actor->GetTextProperty()->SetFontSize(static_cast<int>(label.size * 24.0 + 0.5));
  actor->GetTextProperty()->SetColor(label.colour.redF(), label.colour.greenF(), label.colour.blueF());
  auto collection = vtkSmartPointer<KvPropCollection>::New();
  collection->addProp(actor);
  collection->setObjectName(label.text);
  handling->AddPropCollection(collection, renderer);
  handling->SetLastPropCollection(collection);
  render();
}

void pab(const Words& words)
{
  needArgs(words, 1, "off");
  if (words[1] != QLatin1String("off"))
    throw std::runtime_error("pab: unknown option \"" + words[1].toStdString() + "\", must be off");
  KvPicking::instance().stop();
}

// The data set the module handed over for a processing command; the command
// consumes it, so a failure leaves no active data set behind.
vtkSmartPointer<vtkImageData> takeActiveGrid(const char* command)
{
  // The smart pointer takes hold before the shared one is cleared, so the data cannot vanish in
  // between.
  vtkSmartPointer<vtkDataSet> active = StaticWrapper<vtkDataSet>::activeKvObject;
  StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
  vtkImageData* grid = vtkImageData::SafeDownCast(active);
  if (!grid)
    throw std::runtime_error(std::string(command) + ": the active data set is not a grid");
  return grid;
}

// grp [int] [ext] surf: grids the active grid's undefined nodes.
void grp(const Words& words)
{
  // Options may come in any order and are checked before the grid is taken, so a misspelt word
  // leaves the active data set in place.
  HostGridOptions options;
  for (int i = 1; i < words.size(); ++i) {
    if (words[i] == QLatin1String("int"))
      options.interpolate = true;
    else if (words[i] == QLatin1String("ext"))
      options.extrapolate = true;
    else if (words[i] != QLatin1String("surf"))
      throw std::runtime_error("grp: unknown option \"" + words[i].toStdString() + "\"");
  }
  if (!options.interpolate && !options.extrapolate)
    throw std::runtime_error("grp: give int, ext or both");
  vtkSmartPointer<vtkImageData> grid = takeActiveGrid("grp");
  StaticWrapper<vtkDataSet>::activeKvObject = hostGrid(grid, options);
}

// Checks only that the word is a whole number; zero and negative values pass.
int positiveNumber(const Words& words, int index)
{
  bool ok = false;
  const int value = index < words.size() ? words[index].toInt(&ok) : 0;
  if (!ok)
    throw std::runtime_error("ssc: expected an integer but got \"" +
                             (index < words.size() ? words[index] : QString()).toStdString() + "\"");
  return value;
}

void keepResult(vtkSmartPointer<vtkPolyData> lines, bool draw)
{
  // The result becomes active even when it is not drawn, so the next command in a script can use
  // it.
  StaticWrapper<vtkDataSet>::activeKvObject = lines;
  if (draw)
    TreatData(QString());
}

// ssc nog i INCREMENT|n LEVELS [sav] [nodraw]: contours of the active grid.
// ssc nog frq FREQUENCY [nodraw]: its ortho lines, kept as "ortholines".
// Other forms are the host's tool settings and are only logged.
void ssc(const Words& words)
{
  if (words.size() < 4 || words[1] != QLatin1String("nog"))
    return;
  const QString& mode = words[2];
  if (mode != QLatin1String("i") && mode != QLatin1String("n") && mode != QLatin1String("frq"))
    return;
  // Read before the grid is taken, so a bad number does not use up the active data set.
  const int value = positiveNumber(words, 3);
  // The word counts wherever it stands, and it needs no fixed place after the levels.
  const bool draw = !words.contains(QStringLiteral("nodraw"));
  vtkSmartPointer<vtkImageData> grid = takeActiveGrid("ssc");
  // Drawing nothing: neither is the grid handed over for the command left on view.
  if (!draw)
    KvWorkspace::instance().removeTreatedDisplay();
  if (mode == QLatin1String("frq")) {
    vtkSmartPointer<vtkPolyData> lines = hostOrthoLines(grid, value);
    KvWorkspace::instance().store(QStringLiteral("ortholines"), lines);
    keepResult(lines, draw);
    return;
  }
  // The same number means a step between levels in mode "i" and a number of levels in mode "n".
  const std::vector<double> levels =
      mode == QLatin1String("i") ? contourLevelsByIncrement(grid, value) : contourLevelsByCount(grid, value);
  keepResult(hostContour(grid, levels), draw);
}

QColor digitizingColour(const QString& name)
{
  // Takes whatever QColor can parse, such as "red" or "#ff0000", unlike the fixed short names for
  // labels.
  const QColor colour(name);
  if (!colour.isValid())
    throw std::runtime_error("rcd: unknown colour \"" + name.toStdString() + "\"");
  return colour;
}

// rcd poi sav NAME col COLOUR: digitize points in the 3D view ("y" adds one)
// until "u"; other rcd forms are the host's recorders and are only logged.
void rcd(const Words& words)
{
  if (words.size() < 4 || words[1] != QLatin1String("poi") || words[2] != QLatin1String("sav"))
    return;
  QColor colour(Qt::red);
  // Four words keep the default red, and six or more need "col" in fifth place. Five words fail,
  // since a colour is then missing.
  if (words.size() >= 6 && words[4] == QLatin1String("col"))
    colour = digitizingColour(words[5]);
  else if (words.size() != 4)
    throw std::runtime_error("wrong # args: should be \"rcd poi sav name ?col colour?\"");
  KvPointDigitizer::instance().start(words[3], colour);
}

// u: ends an open digitizing and keeps its points under its name.
void u(const Words&) { KvPointDigitizer::instance().finish(); }

// Does nothing, because the entry function has already logged the words.
void logged(const Words&) {}

// sto gri PATH: the active grid as an Irap binary file; other sto forms are logged.
void sto(const Words& words)
{
  if (words.size() < 2 || words[1] != QLatin1String("gri"))
    return;
  needArgs(words, 2, "gri path");
  writeIrapBinaryGrid(vtkImageData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject), words[2]);
}

using Handler = void (*)(const Words&);

int run(void* clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  const Words words = wordsOf(objc, objv);
  // Logged before the handler runs, so commands that fail are in the log too.
  HostCommandLog::instance().record(words);
  try {
    // The pointer was stored from this very type at registration. A handler with another signature
    // must not be put in the table, as nothing here could detect it.
    reinterpret_cast<Handler>(clientData)(words);
  } catch (const std::exception& error) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(error.what(), -1));
    return TCL_ERROR;
  }
  // Clears what earlier calls may have left in the interpreter, so a successful command returns an
  // empty result.
  Tcl_ResetResult(interp);
  return TCL_OK;
}

} // namespace

void HostCommands::registerAll(Tcl_Interp* interp)
{
  // The body commands come from another source file but take the same word list, so they fit the
  // table unchanged.
  const QList<QPair<const char*, Handler>> commands = {
      {"mhi", &mhi},     {"mlo", &mlo},     {"dhi", &dhi},       {"tx2", &tx2},       {"pab", &pab},
      {"gmm", &logged},  {"ssc", &ssc},  {"rcd", &rcd},    {"sto", &sto},    {"u", &u},
      {"pol", &logged},  {"grp", &grp},
      {"cub", &hostCubeCommand}, {"c3d", &hostC3dCommand}, {"filt", &hostFilterCommand},
      {"mak", &hostMakeCommand}, {"poi", &hostPointsCommand}};
  for (const auto& command : commands)
    Tcl_CreateObjCommand(interp, command.first, &run, reinterpret_cast<void*>(command.second), nullptr);
}

} // namespace Kalvor

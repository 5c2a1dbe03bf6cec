// The host commands sent through the host's command builder and its active
// data set slot: installed as the module's host command runner at load.
#include "HuxHostCommands.h"

#include "KvHostData.h"
#include "KvSaveReturnArgument.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <tcl.h>

#include <functional>
#include <stdexcept>

namespace Kalvor {

namespace {

// Runs work in the GUI thread, waiting for it when called from elsewhere.
void inGuiThread(const std::function<void()>& work)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  if (!app)
    throw std::runtime_error("The host's commands need the host application");
  QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void handOver(vtkSmartPointer<vtkDataSet> data, const QString& text)
{
  StaticWrapper<vtkDataSet>::activeKvObject = data;
  TreatData(text);
}

vtkSmartPointer<vtkStructuredPoints> gridOnHost(int mode, vtkSmartPointer<vtkDataSet> points)
{
  vtkSmartPointer<vtkStructuredPoints> result;
  inGuiThread([&] {
    handOver(points, QStringLiteral("hux"));
    activeCommand << std::string("grp\n");
    activeCommand.ArgBlank();
    if (mode == 0) {
      activeCommand.AddArg("int");
    } else if (mode == 1) {
      activeCommand.AddArg("ext");
    } else {
      activeCommand.AddArg("int");
      activeCommand.AddArg("ext");
    }
    activeCommand.AddArg("surf");
    cadGrp();
    result = vtkStructuredPoints::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject);
  });
  return result;
}

vtkSmartPointer<vtkPolyData> contourOnHost(vtkSmartPointer<vtkDataSet> data, QString mode, int value)
{
  vtkSmartPointer<vtkPolyData> result;
  inGuiThread([&] {
    handOver(data, QString());
    activeCommand << std::string("ssc nog\n");
    activeCommand.ArgBlank();
    activeCommand.AddArg(mode.toUtf8().toStdString());
    activeCommand.AddArg(itoa(value));
    activeCommand.AddArg("sav");
    activeCommand.AddArg("nodraw");
    cadSma();
    result = vtkPolyData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject);
  });
  return result;
}

vtkSmartPointer<vtkPolyData> orthoLinesOnHost(vtkSmartPointer<vtkDataSet> data, int frequency)
{
  vtkSmartPointer<vtkPolyData> result;
  inGuiThread([&] {
    handOver(data, QString());
    activeCommand << std::string("ssc nog\n");
    activeCommand.ArgBlank();
    activeCommand.AddArg("frq");
    activeCommand.AddArg(itoa(frequency));
    activeCommand.AddArg("nodraw");
    // A failed command must not pick up the ortho lines of an earlier call.
    if (cadOco() == TCL_OK)
      tcl_eval(QStringLiteral("mlo ortholines"));
    result = vtkPolyData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject);
  });
  return result;
}

[[maybe_unused]] const bool installed =
    (setHostCommandRunner(HuxHostCommandRunner{&gridOnHost, &contourOnHost, &orthoLinesOnHost}), true);

} // namespace

} // namespace Kalvor

// Hux_Init reports success even when Tcl refuses the package it provides.

#include "HostInterp.h"
#include "MainWindow.h"

#include <gtest/gtest.h>
#include <tcl.h>

// Provides Hux 0.5 in the interpreter before loading the module, so the module's own version
// conflicts with it. Loading must still succeed, and 0.5 must remain the version that Tcl reports.
TEST(ModuleInit, ReturnsOkWhenThePackageIsAlreadyProvidedAtAnotherVersion)
{
  Kalvor::MainWindow window;
  Kalvor::HostInterp host("test_module_init_failure");
  ASSERT_EQ(Tcl_PkgProvideEx(host.interp(), "Hux", "0.5", nullptr), TCL_OK);

  QString error;
  EXPECT_TRUE(host.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
      << error.toStdString();
  QString version;
  ASSERT_TRUE(host.eval(QStringLiteral("package present Hux"), &version));
  EXPECT_EQ(version, QStringLiteral("0.5"));
}

# The module's own libraries come in two kinds (ARCHITECTURE.md):
#
# engine    algorithms, database records and jobs: a shared library that sees
#           Qt Core/Sql and VTK's data, filter and IO modules only, linked with
#           --no-undefined, so a widget or rendering call in it fails to build.
# interface dialogs, wizard pages and display code: an object library whose
#           objects go into libhux.so.
#
# Each lists the targets it depends on; CMake then refuses an include of a
# folder that is not among them only at link time, so keep DEPENDS honest.

set(HUX_VTK_ENGINE
  VTK::CommonCore VTK::CommonDataModel VTK::CommonExecutionModel VTK::CommonTransforms
  VTK::FiltersCore VTK::FiltersGeneral VTK::FiltersGeometry VTK::FiltersModeling VTK::FiltersSources
  VTK::FiltersExtraction VTK::FiltersPoints VTK::ImagingCore VTK::IOImage VTK::IOLegacy VTK::IOXML)

# hux_engine_library(name SOURCES ... [DEPENDS ...])
function(hux_engine_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} SHARED ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS} Qt5::Core ${HUX_VTK_ENGINE})
  hux_no_undefined(${name})
  hux_warnings(${name})
  if(TARGET hux)
    target_link_libraries(hux PUBLIC ${name})
  endif()
endfunction()

# hux_interface_library(name SOURCES ... [DEPENDS ...])
function(hux_interface_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS} Qt5::Widgets ${VTK_LIBRARIES})
  hux_warnings(${name})
  target_link_libraries(hux PUBLIC ${name})
endfunction()

# Undefined symbols are link errors: a library must name what it uses.
function(hux_no_undefined target)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

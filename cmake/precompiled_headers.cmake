# Precompiled headers: the Qt classes nearly every file uses, the standard
# library and GoogleTest are parsed once per build instead of once per
# source file. Three small targets own the headers; every other target
# reuses one of them, so each is compiled once:
#   kobanza_pch_core     QtCore's common classes: wire, controllers, the club
#   kobanza_pch_widgets  those and the common widgets: views, the program
#   kobanza_pch_tests    QtCore's common classes and GoogleTest
# The sets are kept small on purpose: every source file loads its header,
# and loading Qt's whole modules (hundreds of megabytes) cost more than
# it saved.
# A target reusing a header must be compiled with the same flags; every Qt
# target is position-independent, as the owners are. The owners take only
# the include folders of what they name, not its definitions: GCC uses a
# header only where every macro defined at its making is defined again, and
# a test that links Qt Core alone has no QT_GUI_LIB.
set(kobanza_std_headers <algorithm> <array> <functional> <map> <memory> <optional> <set> <string>
  <utility> <variant> <vector>)
set(kobanza_qt_core_headers <QByteArray> <QChar> <QDate> <QDateTime> <QList> <QLoggingCategory> <QMap> <QObject>
  <QString> <QStringList> <QStringView> <QVector>)

function(kobanza_pch_owner name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(WRITE ${source} "// Owns the precompiled header of ${name}.\n")
  add_library(${name} STATIC ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  foreach(dependency ${ARGN})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${dependency},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # Qt defines QT_NO_DEBUG for every target outside Debug builds, and its
  # headers read it.
  target_compile_definitions(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
endfunction()

kobanza_pch_owner(kobanza_pch_core Qt6::Core)
target_precompile_headers(kobanza_pch_core PRIVATE ${kobanza_qt_core_headers} ${kobanza_std_headers})

kobanza_pch_owner(kobanza_pch_widgets Qt6::Widgets)
target_precompile_headers(kobanza_pch_widgets PRIVATE ${kobanza_qt_core_headers} <QBoxLayout> <QFrame> <QLabel>
  <QLineEdit> <QPushButton> <QWidget> ${kobanza_std_headers})

kobanza_pch_owner(kobanza_pch_tests Qt6::Core GTest::gtest)
# GoogleTest's own definitions (GTEST_HAS_PTHREAD) shape its headers.
target_compile_definitions(kobanza_pch_tests PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>)
target_compile_options(kobanza_pch_tests PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
target_precompile_headers(kobanza_pch_tests PRIVATE ${kobanza_qt_core_headers} <gtest/gtest.h>
  ${kobanza_std_headers})

# kobanza_reuse_pch(<core|widgets|tests> <targets...>)
function(kobanza_reuse_pch kind)
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM kobanza_pch_${kind})
  endforeach()
endfunction()

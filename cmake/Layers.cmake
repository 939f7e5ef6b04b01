# Warnings are errors for all of our own code.
function(vm_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# The Qt headers most files include, compiled once per target, with any
# further headers a target's files share (the test frameworks for tests).
# Parsing them is most of what a file costs to compile. The list is kept short:
# each compile loads the whole precompiled header, and the module-wide headers
# make it twice as large as these do.
option(VM_PRECOMPILED_HEADERS "Precompile the Qt headers of each target" ON)
set(VM_PRECOMPILED_QT_HEADERS
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant> <QObject> <QDir> <QFile> <QFileInfo>
  <QTimer> <QColor> <QFont> <QImage> <QPainter> <QPainterPath> <QPixmap> <QAction> <QApplication> <QWidget>
  <QDialog> <QLabel> <QPushButton> <QComboBox> <QLineEdit> <QCheckBox> <QVBoxLayout> <QHBoxLayout>
  <functional> <memory> <vector>)
function(vm_precompile_qt target)
  if(VM_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VM_PRECOMPILED_QT_HEADERS} ${ARGN})
  endif()
endfunction()

# The folder the layers' includes are named from; the fuzz targets' project
# builds the same layers from its own folder.
get_filename_component(VM_LAYERS_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# One static library per folder under src/: every .cpp and .h below it, but not
# the program entries kept in an app/ subfolder.
function(vm_add_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/app/")
  if(NOT sources)
    # A layer whose units have not been written yet still passes its
    # dependencies on, so the layers above it link.
    add_library(vm_${name} INTERFACE)
    target_include_directories(vm_${name} INTERFACE ${VM_LAYERS_ROOT})
    target_link_libraries(vm_${name} INTERFACE ${LAYER_DEPENDS})
    return()
  endif()
  add_library(vm_${name} STATIC ${sources})
  target_include_directories(vm_${name} PUBLIC ${VM_LAYERS_ROOT})
  target_link_libraries(vm_${name} PUBLIC ${LAYER_DEPENDS})
  vm_strict_warnings(vm_${name})
  vm_precompile_qt(vm_${name})
endfunction()

# Helpers that keep each area's CMakeLists short.
#
# Sources are globbed, and a header added later must reach moc in an existing
# build folder too. CMake's autogen step only reruns for headers it has parsed
# before, so when a target's list of files changes (the glob is re-checked on
# every build), its autogen output is removed here and made again.
function(orvane_autogen_follows name)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.stamp)
  string(SHA256 digest "${ARGN}")
  set(old "")
  if(EXISTS ${stamp})
    file(READ ${stamp} old)
  endif()
  if(NOT old STREQUAL digest)
    file(WRITE ${stamp} "${digest}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# orvane_collect(<out> <dirs> <exclude regex or ""> <patterns>...)
#   The files under each of <dirs> (a list) matching the patterns (globbed,
#   re-checked on every build), but those whose path matches the exclude regex
#   and those in a subfolder with a CMakeLists.txt of its own (a library of its own).
function(orvane_collect out dirs exclude)
  set(globs)
  set(own_lists)
  foreach(d ${dirs})
    foreach(p ${ARGN})
      list(APPEND globs ${d}/${p})
    endforeach()
    list(APPEND own_lists ${d}/CMakeLists.txt)
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
  if(exclude)
    list(FILTER found EXCLUDE REGEX "${exclude}")
  endif()
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${own_lists})
  list(REMOVE_ITEM nested ${own_lists})
  foreach(n ${nested})
    get_filename_component(sub ${n} DIRECTORY)
    string(LENGTH "${sub}/" sub_length)
    set(kept)
    foreach(f ${found})
      string(SUBSTRING "${f}" 0 ${sub_length} head)
      if(NOT head STREQUAL "${sub}/")
        list(APPEND kept ${f})
      endif()
    endforeach()
    set(found ${kept})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# orvane_source_dirs(<out> <dirs...>)
#   The folders a library is made of: each of <dirs> (below the calling
#   directory unless absolute), or the calling directory itself when none is given.
function(orvane_source_dirs out)
  set(dirs)
  foreach(d ${ARGN})
    if(IS_ABSOLUTE ${d})
      list(APPEND dirs ${d})
    else()
      list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endif()
  endforeach()
  if(NOT dirs)
    set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The test build links every library as a shared object (ORVANE_SHARED_LIBS):
# with static libraries, each of the forty-odd sanitized test executables
# carried its own copy of everything below it, about a gigabyte apiece. The
# client itself stays one static executable.
# A QML module registers its types when its library is loaded, and a page
# may be the only user of a module, so every library linked is loaded
# (no --as-needed).
if(ORVANE_SHARED_LIBS)
  set(ORVANE_LIBRARY_TYPE SHARED)
  add_link_options(LINKER:--no-as-needed)
else()
  set(ORVANE_LIBRARY_TYPE STATIC)
endif()

# A library's sources are compiled a few at a time as one unit (CMake's unity
# build): even with the common headers precompiled, a source spends much of
# its compile on the same template instantiations as its neighbours (Qt's
# containers, QCoro's tasks, Boost.JSON), and in the sanitized build that
# halves the time of the libraries. Helpers in a source's anonymous namespace
# share the unit with its neighbours', so they need names of their own (a
# clash is a compile error, whichever files a batch happens to hold).
# ORVANE_UNITY_SOURCES=OFF builds each file alone (which a file that forgot
# an include fails).
option(ORVANE_UNITY_SOURCES "Compile the library sources a few files per unit" ON)
set(ORVANE_UNITY_SOURCE_BATCH 8 CACHE STRING "How many source files one unit of a library holds")
# orvane_unity(<target> <on> <batch>): the target's sources <batch> per unit
# when <on>. GCC warns when a type of one file's anonymous namespace is held
# by something of another linkage (a coroutine's frame, a test case deriving
# from the file's fixture) as soon as the file is not its unit's first.
function(orvane_unity name on batch)
  if(on)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(orvane_unity_sources name)
  orvane_unity(${name} ${ORVANE_UNITY_SOURCES} ${ORVANE_UNITY_SOURCE_BATCH})
endfunction()

# orvane_library(<name> [DIRS <dirs>...] [DEPS <targets>...])
#   A library (static, or shared in the test build) from every .cpp/.h under
#   the folders DIRS (below the calling directory; default: the calling
#   directory itself). A library is made of whole folders: a folder that is a
#   library of its own is not one of another's DIRS.
#   Sources are globbed so that adding a file needs no edit here.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvane_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  orvane_source_dirs(dirs ${ARG_DIRS})
  orvane_collect(sources "${dirs}" "" *.cpp *.h)
  orvane_collect(units "${dirs}" "" *.cpp)
  if(units)
    add_library(${name} ${ORVANE_LIBRARY_TYPE} ${sources})
    orvane_usage_twins_at_folder_end()
    # No <name>_EXPORTS define: the objects compile alike either way (and hit the cache).
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    orvane_autogen_follows(${name} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    orvane_precompile(${name})
    orvane_unity_sources(${name})
  else()
    # Headers only (so far).
    add_library(${name} INTERFACE ${sources})
    orvane_usage_twins_at_folder_end()
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The test sources are compiled a few at a time as one unit (CMake's unity
# build): a test file spends most of its compile in what it includes, the
# same fixtures, models and GoogleTest templates as its neighbours'.
# Helpers in a test file's anonymous namespace share that unit with its
# neighbours', so they need names of their own. ORVANE_UNITY_TESTS=OFF builds
# each file alone (which a file that forgot an include fails).
option(ORVANE_UNITY_TESTS "Compile the test sources a few files per unit" ON)
set(ORVANE_UNITY_TEST_BATCH 16 CACHE STRING "How many test files one unit of the test build holds")

# orvane_tests(<name> [DIR <dir>] [EXCLUDE <regex>] [DEPS <targets>...])
#   One GoogleTest executable from every *_test.cpp under DIR (but those whose
#   path matches EXCLUDE: a folder with tests of its own), linked with the
#   shared test support; its cases are registered with CTest by
#   orvane_register_tests.
function(orvane_tests name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  orvane_collect(sources ${ARG_DIR} "${ARG_EXCLUDE}" *_test.cpp)
  add_executable(${name} ${sources})
  orvane_autogen_follows(${name} ${sources})
  target_link_libraries(${name} PRIVATE orvane_test_support ${ARG_DEPS})
  orvane_unity_tests(${name})
  orvane_register_tests(${name})
endfunction()

# orvane_unity_tests(<target>): a test executable's sources a few per unit.
function(orvane_unity_tests name)
  orvane_unity(${name} ${ORVANE_UNITY_TESTS} ${ORVANE_UNITY_TEST_BATCH})
endfunction()

# orvane_register_tests(<target>)
#   Registers the cases of a GoogleTest executable with CTest when CTest
#   starts (so that a build does not run every sanitized test binary it
#   relinks), a few cases of one suite per entry: see cmake/OrvaneTestGroups.cmake.
set(ORVANE_TEST_GROUP_SIZE 8 CACHE STRING "How many cases of one suite a test process runs")
# Suites whose cases each run in a process of their own (none at present).
set(ORVANE_TESTS_ALONE "" CACHE STRING "Suites (a regular expression) whose cases run one per process")
function(orvane_register_tests name)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  # A folder whose cases run long (whole transfers between processes) sets
  # ORVANE_TEST_TIMEOUT (seconds) before its orvane_tests().
  set(timeout 120)
  if(DEFINED ORVANE_TEST_TIMEOUT)
    set(timeout ${ORVANE_TEST_TIMEOUT})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen|ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0|UBSAN_OPTIONS=print_stacktrace=1")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "\
set(EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
set(OUTPUT [==[${base}_tests.cmake]==])
if(NOT EXISTS \"\${EXECUTABLE}\")
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
else()
  if(NOT EXISTS \"\${OUTPUT}\" OR \"\${EXECUTABLE}\" IS_NEWER_THAN \"\${OUTPUT}\")
    set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(TIMEOUT ${timeout})
    set(DISCOVERY_TIMEOUT 60)
    set(GROUP_SIZE ${ORVANE_TEST_GROUP_SIZE})
    set(ENVIRONMENT [==[${environment}]==])
    set(ALONE [==[${ORVANE_TESTS_ALONE}]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/OrvaneTestGroups.cmake]==])
  endif()
  include(\"\${OUTPUT}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# orvane_bench(<name> <sources...> DEPS <targets...>)
function(orvane_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()

# orvane_precompile(<target>)
#   Precompiles the headers most sources include (cmake/pch/orvane_pch.h,
#   which takes each group only where the target links it) once for the
#   target instead of parsing them again in every source: a source of ours
#   spends a third to a half of its compile there. Building the header costs
#   about as much as five sources save, so a target with fewer sources goes
#   without. The test executables have none: a test source spends its time
#   in the fixtures and GoogleTest's templates, which the unity build shares.
#   CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns it off (the clang check does,
#   so that a missing include still fails there). A library built a few
#   sources per unit (ORVANE_UNITY_SOURCES) goes without: a unit reads the
#   headers once for all its sources, the precompiled header saved about 4 %
#   of a unit's compile, and building it cost as much as a library's first
#   five units saved, and a quarter of a gigabyte of disk per library.
set(ORVANE_PCH_MIN_SOURCES 6 CACHE STRING "The fewest C++ sources a target needs to precompile its common headers")
function(orvane_precompile name)
  if(ORVANE_UNITY_SOURCES)
    return()
  endif()
  get_target_property(all_sources ${name} SOURCES)
  set(count 0)
  foreach(f ${all_sources})
    if(f MATCHES "\\.cpp$" AND NOT f MATCHES "^\\$<")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count LESS ORVANE_PCH_MIN_SOURCES)
    return()
  endif()
  # By name on the include path, so that the generated wrapper reads alike in
  # every checkout (the compiler cache's key).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
  target_precompile_headers(${name} PRIVATE <orvane_pch.h>)
endfunction()

# orvane_qml_code(<target>)
#   The C++ that qmlcachegen writes for a module's QML files includes the
#   same few QtQml headers and nothing of ours, and parsing them is most of
#   its compile time: the generated files are compiled as an object library
#   of their own (<target>_qmlcode, its objects part of <target>) with those
#   headers precompiled. In the sanitized build they are compiled without
#   the sanitizers and without debug information: none of it is ours (our
#   own code it calls stays instrumented; ASan and UBSan work across such a
#   boundary), and instrumented the larger files take twice as long. The
#   release build compiles it with the flags of the rest.
function(orvane_qml_code name)
  get_target_property(all_sources ${name} SOURCES)
  set(generated)
  foreach(f ${all_sources})
    if(f MATCHES "/\\.rcc/qmlcache/" AND f MATCHES "_(qml|js|mjs)\\.cpp$")
      list(APPEND generated ${f})
    endif()
  endforeach()
  if(NOT generated)
    return()
  endif()
  list(REMOVE_ITEM all_sources ${generated})
  set_property(TARGET ${name} PROPERTY SOURCES ${all_sources})
  add_library(${name}_qmlcode OBJECT ${generated})
  set_target_properties(${name}_qmlcode PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name}_qmlcode PRIVATE Qt6::Qml)
  if(ORVANE_SANITIZE)
    target_compile_options(${name}_qmlcode PRIVATE -fno-sanitize=address,undefined -g0)
  endif()
  list(LENGTH generated count)
  if(NOT count LESS ORVANE_PCH_MIN_SOURCES)
    target_precompile_headers(${name}_qmlcode PRIVATE
      <QtCore/qdatetime.h> <QtCore/qobject.h> <QtCore/qstring.h> <QtCore/qstringlist.h> <QtCore/qurl.h>
      <QtCore/qvariant.h> <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h> <QtQml/qjsvalue.h>
      <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h> <QtQml/qqmlprivate.h>
      <cmath> <limits> <type_traits>)
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}_qmlcode>)
endfunction()

# orvane_qml_module(<target> URI <uri> [DIRS <dirs>...]
#                   [DEPS <targets>...] [QML_DEPENDENCIES <uris>...])
#   A library from every .cpp/.h under the folders DIRS (as for
#   orvane_library) that is also the QML module <uri> with every .qml file under them.
#   DEPS are the libraries it links (publicly); QML_DEPENDENCIES the other QML
#   modules whose types its files use (Orvane.Design, Orvane.Widgets, …), so
#   that qmllint and qmlcachegen see them. Linking the library brings its
#   static QML plugin, so `import <uri>` works without more wiring (for Qt 6.4
#   the engine still needs addImportPath("qrc:/")). The module's files are
#   checked by `<target>_qmllint`, and every module's by `all_qmllint`.
function(orvane_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "DIRS;DEPS;QML_DEPENDENCIES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvane_qml_module(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_URI)
    message(FATAL_ERROR "orvane_qml_module(${name}): URI is required")
  endif()
  orvane_source_dirs(dirs ${ARG_DIRS})
  orvane_collect(sources "${dirs}" "" *.cpp *.h)
  orvane_collect(qml_files "${dirs}" "" *.qml)
  # Every QML file sits at the module's root in the resources, wherever it
  # lives in the tree, so that it sees its own module's types without an import.
  set(qml_relative)
  foreach(f ${qml_files})
    file(RELATIVE_PATH r ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    get_filename_component(base ${f} NAME)
    set_source_files_properties(${r} PROPERTIES QT_RESOURCE_ALIAS ${base})
    list(APPEND qml_relative ${r})
  endforeach()

  qt_add_library(${name} ${ORVANE_LIBRARY_TYPE} ${sources})
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  orvane_autogen_follows(${name} ${sources})
  set(qml_arg)
  if(qml_relative)
    set(qml_arg QML_FILES ${qml_relative})
  endif()
  string(REPLACE "." "/" uri_path ${ARG_URI})
  # A static module's plugin is linked and always loaded; a shared module
  # registers its types when its library loads, so its plugin stays optional.
  set(plugin_arg)
  if(ORVANE_LIBRARY_TYPE STREQUAL STATIC)
    set(plugin_arg NO_PLUGIN_OPTIONAL)
  endif()
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    ${qml_arg}
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${uri_path}
    IMPORT_PATH ${PROJECT_BINARY_DIR}/qml
    DEPENDENCIES QtQuick ${ARG_QML_DEPENDENCIES}
    ${plugin_arg}
  )
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  # The generated type registrations include each registered header by its
  # bare file name, so every folder that holds headers is on the private path.
  set(header_dirs ${dirs})
  foreach(f ${sources})
    if(f MATCHES "\\.h$")
      get_filename_component(d ${f} DIRECTORY)
      list(APPEND header_dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${name} PRIVATE ${header_dirs})
  orvane_qml_code(${name})
  orvane_precompile(${name})
  orvane_unity_sources(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Qml Qt6::Quick)
  if(ORVANE_LIBRARY_TYPE STREQUAL STATIC)
    target_link_libraries(${name} INTERFACE ${name}plugin)
  endif()
  # After Qt's own steps at the folder's end.
  orvane_usage_twins_at_folder_end()
  set_property(TARGET ${name} PROPERTY ORVANE_QML_DEPENDENCIES ${ARG_QML_DEPENDENCIES})
  set_property(GLOBAL APPEND PROPERTY ORVANE_QML_MODULES "${ARG_URI}=${name}")
endfunction()

# orvane_feature(<feature> URI <uri> [DIRS <dirs>...] [DEPS <targets>...] [QML_DEPENDENCIES <uris>...])
#   A feature under src/features/<feature>/ ({domain,data,application,presentation}/)
#   as the library orvane_feature_<feature> and its QML module <uri>
#   (Orvane.<Feature>), made of the folders DIRS (default: all of them; a
#   feature whose records are a library of their own names the other folders). A feature names the core services it uses in DEPS,
#   not the whole core. Its providers enter the container through the one
#   registration function its application/ layer declares.
function(orvane_feature feature)
  cmake_parse_arguments(ARG "" "URI" "DIRS;DEPS;QML_DEPENDENCIES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvane_feature(${feature}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  orvane_qml_module(orvane_feature_${feature}
    URI ${ARG_URI}
    DIRS ${ARG_DIRS}
    DEPS orvane_core_providers orvane_core_actions ${ARG_DEPS}
    QML_DEPENDENCIES Orvane.Providers Orvane.Actions ${ARG_QML_DEPENDENCIES}
  )
endfunction()

# A static library needs nothing of the libraries it links to be built: its
# sources need their headers and definitions, its QML their type
# descriptions. CMake's Ninja build still has every generated step of a
# target that links a library (moc, the QML type registration, qmlcachegen)
# wait until that library and all below it are archived, and every source
# waits for those steps, so each library's build waited for the whole tree
# below it. So a library of ours has a twin, <name>_usage: an interface
# library with the same interface (include folders, definitions, options,
# the metatypes files a QML type registration reads, and what it links, each
# of ours by its twin), made at the end of the library's folder (where what it
# links is visible). Once every target is known, a static library links the
# twins instead of the libraries: its compile lines stay as they were, and it
# no longer depends on them. The libraries stay in its interface, so what
# links the library (the client, a test executable) links all of them. (A
# QML module's generated steps wait for the type registrations of the
# modules its QML uses: orvane_order_qml_compiles below.) The shared test
# build keeps its links (a shared object is linked against the ones below it).
option(ORVANE_SPLIT_STATIC_LINKS "Build a static library without waiting for the libraries it links" ON)
set(ORVANE_SPLIT_LINKS OFF)
if(ORVANE_SPLIT_STATIC_LINKS AND NOT ORVANE_LIBRARY_TYPE STREQUAL SHARED)
  set(ORVANE_SPLIT_LINKS ON)
endif()

set(ORVANE_USAGE_PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
    INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES INTERFACE_PRECOMPILE_HEADERS INTERFACE_SOURCES
    INTERFACE_POSITION_INDEPENDENT_CODE INTERFACE_LINK_LIBRARIES)

# orvane_make_usage_twin(<target>): the twin of a library that has none yet.
function(orvane_make_usage_twin t)
  get_target_property(type ${t} TYPE)
  if(NOT type MATCHES "^(STATIC|INTERFACE|OBJECT)_LIBRARY$" OR TARGET ${t}_usage OR t MATCHES "_usage$")
    return()
  endif()
  add_library(${t}_usage INTERFACE)
  foreach(p ${ORVANE_USAGE_PROPERTIES})
    get_target_property(v ${t} ${p})
    if(NOT v STREQUAL "v-NOTFOUND")
      set_property(TARGET ${t}_usage PROPERTY ${p} "${v}")
    endif()
  endforeach()
endfunction()

# orvane_make_usage_twins(): the twins of the calling folder's libraries.
function(orvane_make_usage_twins)
  get_property(found DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${found})
    orvane_make_usage_twin(${t})
  endforeach()
endfunction()

function(orvane_usage_twins_at_folder_end)
  get_property(scheduled DIRECTORY PROPERTY ORVANE_USAGE_TWINS_SCHEDULED)
  if(ORVANE_SPLIT_LINKS AND NOT scheduled)
    set_property(DIRECTORY PROPERTY ORVANE_USAGE_TWINS_SCHEDULED ON)
    cmake_language(DEFER CALL orvane_make_usage_twins)
  endif()
endfunction()

function(orvane_collect_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    orvane_collect_targets(more ${s})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# orvane_twin_links(<out> <items>...): the items with each library of ours
# that has a twin replaced by the twin ($<LINK_ONLY:…> kept around it).
function(orvane_twin_links out)
  set(result)
  foreach(item ${ARGN})
    set(inner "")
    if(item MATCHES "^\\$<LINK_ONLY:([^<>]+)>$")
      set(inner ${CMAKE_MATCH_1})
    endif()
    if(inner AND TARGET ${inner}_usage)
      set(item "$<LINK_ONLY:${inner}_usage>")
    elseif(TARGET ${item}_usage AND NOT item MATCHES "::")
      set(item ${item}_usage)
    else()
      # Qt names the plugins a module's plugin links by $<TARGET_NAME:…>.
      string(REGEX MATCHALL "\\$<TARGET_NAME:[A-Za-z0-9_]+>" named "${item}")
      foreach(n ${named})
        string(REGEX REPLACE "^\\$<TARGET_NAME:(.*)>$" "\\1" t "${n}")
        get_target_property(type ${t} TYPE)
        if(TARGET ${t}_usage AND NOT type STREQUAL OBJECT_LIBRARY)
          string(REPLACE "${n}" "$<TARGET_NAME:${t}_usage>" item "${item}")
        endif()
      endforeach()
    endif()
    list(APPEND result "${item}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(orvane_split_static_links)
  if(NOT ORVANE_SPLIT_LINKS)
    return()
  endif()
  orvane_collect_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(t ${targets})
    get_target_property(dir ${t} SOURCE_DIR)
    get_property(scheduled DIRECTORY ${dir} PROPERTY ORVANE_USAGE_TWINS_SCHEDULED)
    if(NOT scheduled)
      set_property(DIRECTORY ${dir} PROPERTY ORVANE_USAGE_TWINS_SCHEDULED ON)
      list(APPEND late_dirs ${dir})
    endif()
  endforeach()
  # The folders no helper made a library in (src/, the test support) link only
  # what is visible everywhere: their twins are made here.
  foreach(t ${targets})
    get_target_property(dir ${t} SOURCE_DIR)
    if(dir IN_LIST late_dirs)
      orvane_make_usage_twin(${t})
    endif()
  endforeach()
  foreach(t ${targets})
    if(TARGET ${t}_usage)
      get_target_property(links ${t}_usage INTERFACE_LINK_LIBRARIES)
      if(links)
        orvane_twin_links(links ${links})
        set_property(TARGET ${t}_usage PROPERTY INTERFACE_LINK_LIBRARIES "${links}")
      endif()
    endif()
  endforeach()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(links ${t} LINK_LIBRARIES)
    if(NOT type STREQUAL STATIC_LIBRARY OR NOT links)
      continue()
    endif()
    orvane_twin_links(twins ${links})
    set_property(TARGET ${t} PROPERTY LINK_LIBRARIES "${twins}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL orvane_split_static_links)

# A module's qmlcachegen reads the type descriptions of the modules its QML
# uses (QML_DEPENDENCIES of orvane_qml_module), and compiles the bindings
# that use their types only when they are there. The order of its steps comes
# from its generated steps' dependencies, not from what the library links
# (an Orvane.App file using Orvane.Shell was compiled before the shell's
# types were written in the shared build): every generated step of the
# module waits for those modules' type registrations.
function(orvane_order_qml_compiles)
  get_property(modules GLOBAL PROPERTY ORVANE_QML_MODULES)
  foreach(m ${modules})
    string(REGEX REPLACE "=.*" "" uri "${m}")
    string(REGEX REPLACE ".*=" "" target "${m}")
    set(module_${uri} ${target})
  endforeach()
  foreach(m ${modules})
    string(REGEX REPLACE ".*=" "" target "${m}")
    get_target_property(uses ${target} ORVANE_QML_DEPENDENCIES)
    foreach(uri ${uses})
      if(module_${uri} AND TARGET ${module_${uri}}_qmltyperegistration)
        set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${module_${uri}}_qmltyperegistration)
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL orvane_order_qml_compiles)

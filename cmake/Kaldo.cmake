# Module and variant helpers.
#
# kaldo_variant(NAME SEAM_DIR dir [NO_PER_VARIANT] [TEST_SUPPORTS mod...])
#   declares a build variant: the folder that holds its seam header KaldoVariant.h.  The core is
#   compiled once, with char (UTF-8) text, for every variant; only modules that derive from a host
#   class are built per variant, and none for a variant declared NO_PER_VARIANT (it has no host
#   classes to derive from; its host library links kaldo_variant_NAME itself).  TEST_SUPPORTS
#   names the per-variant test support modules (testing_*) built for a host variant; without it
#   all are (the test variant's, whose host layer they are written for).
#
# kaldo_module(NAME [PER_VARIANT] [SHARED] [VARIANT v] [DEPENDS mod...] [LIBS lib...] [CLASSES fn]
#              [TEST_SUPPORT mod] [TEST_MAIN header])
#   makes a static library (with SHARED a shared one of default visibility: a stand-in host's
#   state that a plug-in module and its driver share) from the *.cpp files of the calling folder and its sub-folders (without
#   tests/, bench/, fuzz/, the platform folders posix/ and windows/, and sub-folders that are
#   modules of their own); posix/ is added on POSIX systems, windows/ on Windows.  A plain module is
#   built once as kaldo_NAME; a PER_VARIANT module once per variant as kaldo_NAME_<variant>, or
#   only as kaldo_NAME_v with VARIANT v (a host adapter and its test support; their tests link
#   that build and the support's build of the same variant).
#   DEPENDS names the modules whose folders it may include (the include check enforces it).
#   CLASSES names the module's cell class list function (void fn(CellClassList&)), which the
#   generated RegisterAllCells of every executable linking the module calls.
#   A tests/ folder gives the GoogleTest executable NAME_tests, linked with the test variant and
#   the test support of the module's layer (testing_cells when the module depends on the cell
#   layer, else testing_host; TEST_SUPPORT overrides), with a generated main.  TEST_MAIN names
#   the header whose KaldoTestMain that main calls instead of testing/host/TestMain.h: the tests
#   then link the plain support module TEST_SUPPORT of another variant as it is (with VARIANT v,
#   the support's build for v, kaldo_<support>_v).  The sanitizers'
#   options of the tests are compiled into their mains (testing/sanitizer): the
#   discovered tests' environment keeps one variable only.  A bench/ folder
#   gives the Google Benchmark executable NAME_bench (built, not run by CTest), linked with the
#   same test support.  A fuzz/ folder holds libFuzzer targets, one per source (the target is
#   named after the file, its seed corpus is fuzz/corpus/<target>/); each gets a generated
#   LLVMFuzzerInitialize that installs the fuzz host (testing/host/FuzzHost.h) and, at the cell
#   layer and above, fills the
#   class table through a generated RegisterAllCells.  The test build links each target with the
#   replay driver of testing/fuzz and registers <target>Replay with CTest, which feeds it every
#   corpus file; the fuzz build (KALDO_FUZZ) links it with libFuzzer as bin/<target>.
#
# kaldo_register_all_cells(TARGET MODULES mod... [TEST_CLASSES])
#   generates the target's RegisterAllCells from the class lists of the modules' dependency closure.

set_property(GLOBAL PROPERTY KALDO_VARIANTS "")
set_property(GLOBAL PROPERTY KALDO_MODULES "")

function(kaldo_variant NAME)
  cmake_parse_arguments(V "NO_PER_VARIANT" "SEAM_DIR" "TEST_SUPPORTS" ${ARGN})
  if(NOT V_NO_PER_VARIANT)
    set_property(GLOBAL APPEND PROPERTY KALDO_VARIANTS ${NAME})
  endif()
  if(V_TEST_SUPPORTS)
    set_property(GLOBAL PROPERTY KALDO_VARIANT_${NAME}_TEST_SUPPORTS ${V_TEST_SUPPORTS})
  endif()
  add_library(kaldo_variant_${NAME} INTERFACE)
  target_include_directories(kaldo_variant_${NAME} INTERFACE ${V_SEAM_DIR})
  string(TOUPPER ${NAME} _up)
  target_compile_definitions(kaldo_variant_${NAME} INTERFACE KALDO_VARIANT_${_up}=1)
endfunction()

# The library that a module gives to a consumer of the given variant.
function(kaldo_module_target OUT MOD VARIANT)
  if(TARGET kaldo_${MOD}_${VARIANT})
    set(${OUT} kaldo_${MOD}_${VARIANT} PARENT_SCOPE)
  elseif(TARGET kaldo_${MOD})
    set(${OUT} kaldo_${MOD} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "kaldo module '${MOD}' is not declared yet (declare modules bottom up)")
  endif()
endfunction()

# The dependency closure of the given modules, bottom layer first (modules are declared bottom up).
function(kaldo_module_closure OUT)
  set(_todo ${ARGN})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _m)
    if(NOT _m IN_LIST _seen)
      list(APPEND _seen ${_m})
      get_property(_deps GLOBAL PROPERTY KALDO_MODULE_${_m}_DEPENDS)
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  get_property(_all GLOBAL PROPERTY KALDO_MODULES)
  set(_ordered "")
  foreach(_m ${_all})
    if(_m IN_LIST _seen)
      list(APPEND _ordered ${_m})
    endif()
  endforeach()
  set(${OUT} ${_ordered} PARENT_SCOPE)
endfunction()

function(_kaldo_add_lib TARGET VARIANT SRCS DEPS LIBS)
  if(SRCS)
    add_library(${TARGET} STATIC ${SRCS})
    set(_scope PUBLIC)
  else()
    add_library(${TARGET} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${TARGET} ${_scope} ${CMAKE_SOURCE_DIR})
  foreach(d ${DEPS})
    if(VARIANT)
      kaldo_module_target(_t ${d} ${VARIANT})
    elseif(TARGET kaldo_${d})
      set(_t kaldo_${d})
    else()
      message(FATAL_ERROR "plain module ${TARGET} cannot depend on '${d}' (missing or per variant)")
    endif()
    target_link_libraries(${TARGET} ${_scope} ${_t})
  endforeach()
  if(VARIANT)
    target_link_libraries(${TARGET} ${_scope} kaldo_variant_${VARIANT})
  endif()
  if(LIBS)
    target_link_libraries(${TARGET} ${_scope} ${LIBS})
  endif()
endfunction()

# The module's own sources: recursive, without the excluded folders and nested modules.
function(_kaldo_module_sources OUT DIR)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS RELATIVE ${DIR} ${DIR}/*.cpp)
  file(GLOB_RECURSE _nested RELATIVE ${DIR} ${DIR}/*/CMakeLists.txt)
  set(_srcs "")
  foreach(f ${_all})
    if(f MATCHES "(^|/)(tests|bench|fuzz|posix|windows|reftests)/")
      continue()
    endif()
    set(_skip FALSE)
    foreach(n ${_nested})
      get_filename_component(_nd ${n} DIRECTORY)
      string(FIND "${f}" "${_nd}/" _at)
      if(_at EQUAL 0)
        set(_skip TRUE)
      endif()
    endforeach()
    if(NOT _skip)
      list(APPEND _srcs ${DIR}/${f})
    endif()
  endforeach()
  if(UNIX)
    file(GLOB_RECURSE _plat CONFIGURE_DEPENDS ${DIR}/posix/*.cpp)
  elseif(WIN32)
    file(GLOB_RECURSE _plat CONFIGURE_DEPENDS ${DIR}/windows/*.cpp)
  endif()
  list(APPEND _srcs ${_plat})
  set(${OUT} ${_srcs} PARENT_SCOPE)
endfunction()

# Writes FILE with RegisterAllCells over the class lists of the closure of MODULES, and the table
# of linked modules that the registered-class test walks.
function(_kaldo_write_register FILE TEST_CLASSES)
  kaldo_module_closure(_closure ${ARGN})
  set(_decl "")
  set(_calls "")
  set(_rows "")
  foreach(m ${_closure})
    get_property(_fn GLOBAL PROPERTY KALDO_MODULE_${m}_CLASSES)
    if(_fn)
      string(APPEND _decl "void ${_fn}(CellClassList& list);\n")
      string(APPEND _calls "    ${_fn}(list);\n")
      string(APPEND _rows "    {\"${m}\", &${_fn}},\n")
    endif()
  endforeach()
  if(TEST_CLASSES)
    string(APPEND _decl "void AddTestCellClasses(CellClassList& list);\n")
    string(APPEND _calls "    AddTestCellClasses(list);\n")
  endif()
  if(NOT _rows)
    string(APPEND _rows "    {nullptr, nullptr},\n")
  endif()
  set(_text "// Generated by cmake/Kaldo.cmake from the linked modules' class lists; do not edit.\n")
  string(APPEND _text "#include \"core/cell/model/Cell.h\"\n\n${_decl}\n")
  string(APPEND _text "void RegisterAllCells()\n{\n    CellClassList list;\n${_calls}    RegisterCellClasses(list);\n}\n\n")
  string(APPEND _text "const LinkedCellModule* LinkedCellModules(int& count)\n{\n")
  string(APPEND _text "    static const LinkedCellModule kModules[] = {\n${_rows}    };\n")
  string(APPEND _text "    count = kModules[0].name ? int(sizeof(kModules) / sizeof(kModules[0])) : 0;\n    return kModules;\n}\n")
  file(CONFIGURE OUTPUT ${FILE} CONTENT "${_text}")
endfunction()

# The file is written once every module is declared (a test support module may sit above the
# module it serves), so the closure is complete.
function(kaldo_register_all_cells TARGET)
  cmake_parse_arguments(R "TEST_CLASSES" "" "MODULES" ${ARGN})
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_RegisterAllCells.cpp)
  if(R_TEST_CLASSES)
    set(_tc TRUE)
  else()
    set(_tc FALSE)
  endif()
  # Deferred arguments are expanded when the call runs, so the values are written in now.
  cmake_language(EVAL CODE
                 "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kaldo_write_register [[${_file}]] ${_tc} ${R_MODULES})")
  target_sources(${TARGET} PRIVATE ${_file})
endfunction()

function(kaldo_module NAME)
  cmake_parse_arguments(M "PER_VARIANT;SHARED" "VARIANT;CLASSES;TEST_SUPPORT;TEST_MAIN" "DEPENDS;LIBS" ${ARGN})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kaldo_module(${NAME}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_dir})
  set_property(GLOBAL APPEND PROPERTY KALDO_MODULES ${NAME})
  set_property(GLOBAL PROPERTY KALDO_MODULE_${NAME}_DEPENDS ${M_DEPENDS})
  set_property(GLOBAL PROPERTY KALDO_MODULE_${NAME}_DIR ${_rel})
  set_property(GLOBAL PROPERTY KALDO_MODULE_${NAME}_CLASSES ${M_CLASSES})

  _kaldo_module_sources(_srcs ${_dir})
  if(M_SHARED)
    add_library(kaldo_${NAME} SHARED ${_srcs})
    target_include_directories(kaldo_${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    set_target_properties(kaldo_${NAME} PROPERTIES OUTPUT_NAME ${NAME} CXX_VISIBILITY_PRESET default
                                              VISIBILITY_INLINES_HIDDEN OFF)
    if(M_LIBS)
      target_link_libraries(kaldo_${NAME} PUBLIC ${M_LIBS})
    endif()
    set(_lib kaldo_${NAME})
  elseif(M_VARIANT)
    _kaldo_add_lib(kaldo_${NAME}_${M_VARIANT} ${M_VARIANT} "${_srcs}" "${M_DEPENDS}" "${M_LIBS}")
    set(_lib kaldo_${NAME}_${M_VARIANT})
  elseif(M_PER_VARIANT)
    get_property(_variants GLOBAL PROPERTY KALDO_VARIANTS)
    foreach(v ${_variants})
      get_property(_supports GLOBAL PROPERTY KALDO_VARIANT_${v}_TEST_SUPPORTS)
      if(_supports AND NAME MATCHES "^testing_" AND NOT NAME IN_LIST _supports)
        continue()
      endif()
      _kaldo_add_lib(kaldo_${NAME}_${v} ${v} "${_srcs}" "${M_DEPENDS}" "${M_LIBS}")
    endforeach()
    set(_lib kaldo_${NAME}_test)
  else()
    _kaldo_add_lib(kaldo_${NAME} "" "${_srcs}" "${M_DEPENDS}" "${M_LIBS}")
    set(_lib kaldo_${NAME})
  endif()

  # The test support of the module's layer.
  kaldo_module_closure(_closure ${NAME})
  if(M_TEST_SUPPORT)
    set(_support ${M_TEST_SUPPORT})
  elseif("cell" IN_LIST _closure)
    set(_support testing_cells)
  else()
    set(_support testing_host)
  endif()
  set_property(GLOBAL PROPERTY KALDO_MODULE_${NAME}_TEST_SUPPORT ${_support})

  # A build that lists its tested modules (the Windows one) makes tests for those alone.
  set(_tested TRUE)
  if(DEFINED KALDO_TESTED_MODULES AND NOT NAME IN_LIST KALDO_TESTED_MODULES)
    set(_tested FALSE)
  endif()
  if(KALDO_TESTS AND _tested AND IS_DIRECTORY ${_dir}/tests)
    file(GLOB _tsrcs CONFIGURE_DEPENDS ${_dir}/tests/*.cpp)
    if(_tsrcs)
      add_executable(${NAME}_tests ${_tsrcs})
      # Test support modules are declared after the layers they serve: the test variant's build
      # of a per-variant one, else the plain one.
      set(_slib kaldo_${_support}_test)
      if(M_TEST_MAIN)
        set(_slib kaldo_${_support})
        if(M_VARIANT)
          set(_slib kaldo_${_support}_${M_VARIANT})
        endif()
      endif()
      target_link_libraries(${NAME}_tests PRIVATE ${_lib} ${_slib} GTest::gtest)
      set(_main ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_tests_main.cpp)
      if(M_TEST_MAIN)
        file(CONFIGURE OUTPUT ${_main} CONTENT
             "// Generated by cmake/Kaldo.cmake; do not edit.\n#include \"${M_TEST_MAIN}\"\n\nint main(int argc, char** argv) { return KaldoTestMain(argc, argv, nullptr); }\n")
      elseif(_support STREQUAL "testing_host")
        file(CONFIGURE OUTPUT ${_main} CONTENT
             "// Generated by cmake/Kaldo.cmake; do not edit.\n#include \"testing/host/TestMain.h\"\n\nint main(int argc, char** argv) { return KaldoTestMain(argc, argv, nullptr); }\n")
      else()
        # Test-only classes come in through AddTestCellClasses when the tests define it.
        set(_test_classes FALSE)
        foreach(f ${_tsrcs})
          file(STRINGS ${f} _hit REGEX "^void AddTestCellClasses\\(")
          if(_hit)
            set(_test_classes TRUE)
          endif()
        endforeach()
        if(_test_classes)
          kaldo_register_all_cells(${NAME}_tests MODULES ${NAME} ${_support} TEST_CLASSES)
        else()
          kaldo_register_all_cells(${NAME}_tests MODULES ${NAME} ${_support})
        endif()
        file(CONFIGURE OUTPUT ${_main} CONTENT
             "// Generated by cmake/Kaldo.cmake; do not edit.\n#include \"testing/cells/CellTableEnvironment.h\"\n\nint main(int argc, char** argv) { return KaldoCellTestMain(argc, argv, &RegisterAllCells); }\n")
      endif()
      target_sources(${NAME}_tests PRIVATE ${_main})
      if(CMAKE_CROSSCOMPILING)
        # Listed when CTest runs them (under the emulator), not while building.
        gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)
      else()
        gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60)
      endif()
    endif()
  endif()
  if(KALDO_BENCH AND IS_DIRECTORY ${_dir}/bench)
    file(GLOB _bsrcs CONFIGURE_DEPENDS ${_dir}/bench/*.cpp)
    if(_bsrcs)
      add_executable(${NAME}_bench ${_bsrcs})
      # A module of one variant links its support's build of that variant, as its tests do.
      set(_bslib kaldo_${_support}_test)
      if(M_TEST_MAIN)
        set(_bslib kaldo_${_support})
        if(M_VARIANT)
          set(_bslib kaldo_${_support}_${M_VARIANT})
        endif()
      endif()
      target_link_libraries(${NAME}_bench PRIVATE ${_lib} ${_bslib} benchmark::benchmark)
    endif()
  endif()
  if((KALDO_TESTS OR KALDO_FUZZ) AND NOT DEFINED KALDO_TESTED_MODULES AND IS_DIRECTORY ${_dir}/fuzz)
    file(GLOB _fsrcs CONFIGURE_DEPENDS ${_dir}/fuzz/*.cpp)
    # A plain module whose tests have another variant's main links that variant's support as is.
    set(_plain "")
    if(M_TEST_MAIN AND NOT M_VARIANT)
      set(_plain TRUE)
    endif()
    foreach(f ${_fsrcs})
      get_filename_component(_t ${f} NAME_WE)
      _kaldo_fuzz_target(${_t} ${f} ${NAME} ${_lib} ${_support} ${_dir}/fuzz/corpus/${_t} "${M_VARIANT}" "${_plain}")
    endforeach()
  endif()
endfunction()

# One fuzz target: the replay executable of the test build or the libFuzzer executable of the fuzz
# build, with its generated set-up.
function(_kaldo_fuzz_target TARGET SRC MODULE LIB SUPPORT CORPUS VARIANT PLAIN_SUPPORT)
  if(KALDO_FUZZ)
    set(_exe ${TARGET})
  else()
    set(_exe ${TARGET}_replay)
  endif()
  add_executable(${_exe} ${SRC})
  # A module of one variant links its support's build of that variant; a module whose tests have
  # a main of their own (another variant's plain support) links that support as it is, which
  # installs its own fuzz host, and fills no class table.
  if(PLAIN_SUPPORT)
    target_link_libraries(${_exe} PRIVATE ${LIB} kaldo_${SUPPORT})
  elseif(VARIANT)
    target_link_libraries(${_exe} PRIVATE ${LIB} kaldo_${SUPPORT}_${VARIANT})
  else()
    target_link_libraries(${_exe} PRIVATE ${LIB} kaldo_${SUPPORT}_test)
  endif()
  set(_init ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_init.cpp)
  set(_text "// Generated by cmake/Kaldo.cmake; do not edit.\n#include \"testing/host/FuzzHost.h\"\n")
  if(SUPPORT STREQUAL "testing_host" OR PLAIN_SUPPORT)
    string(APPEND _text "\nextern \"C\" int LLVMFuzzerInitialize(int*, char***)\n{\n    InstallFuzzHost();\n    return 0;\n}\n")
  else()
    kaldo_register_all_cells(${_exe} MODULES ${MODULE} ${SUPPORT})
    string(APPEND _text "#include \"core/cell/model/Cell.h\"\n\nextern \"C\" int LLVMFuzzerInitialize(int*, char***)\n{\n")
    string(APPEND _text "    InstallFuzzHost();\n    Cell::StartCellTable();\n    RegisterAllCells();\n    return 0;\n}\n")
  endif()
  file(CONFIGURE OUTPUT ${_init} CONTENT "${_text}")
  target_sources(${_exe} PRIVATE ${_init})
  if(KALDO_FUZZ)
    target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_property(GLOBAL APPEND PROPERTY KALDO_FUZZ_TARGETS "${TARGET}|${CORPUS}")
  else()
    target_link_libraries(${_exe} PRIVATE kaldo_testing_fuzz)
    add_test(NAME ${TARGET}Replay COMMAND ${_exe} ${CORPUS})
    set_tests_properties(${TARGET}Replay PROPERTIES ENVIRONMENT
                         "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()

# The fuzz build's table of targets and seed corpora, one "name|corpus folder" a line.
function(kaldo_write_fuzz_table FILE)
  get_property(_all GLOBAL PROPERTY KALDO_FUZZ_TARGETS)
  set(_text "")
  foreach(t ${_all})
    string(APPEND _text "${t}\n")
  endforeach()
  file(WRITE ${FILE} "${_text}")
endfunction()

# Writes the module table that the include check reads: per module its folder, the folders of
# its dependency closure, and those of its test support's closure.
function(kaldo_write_module_table FILE)
  get_property(_all GLOBAL PROPERTY KALDO_MODULES)
  set(_text "")
  foreach(m ${_all})
    get_property(_dir GLOBAL PROPERTY KALDO_MODULE_${m}_DIR)
    kaldo_module_closure(_c ${m})
    get_property(_support GLOBAL PROPERTY KALDO_MODULE_${m}_TEST_SUPPORT)
    set(_tc "")
    if(_support AND NOT _support STREQUAL m)
      kaldo_module_closure(_tc ${m} ${_support})
    endif()
    set(_cd "")
    foreach(x ${_c})
      get_property(_xd GLOBAL PROPERTY KALDO_MODULE_${x}_DIR)
      list(APPEND _cd ${_xd})
    endforeach()
    set(_tcd "")
    foreach(x ${_tc})
      get_property(_xd GLOBAL PROPERTY KALDO_MODULE_${x}_DIR)
      list(APPEND _tcd ${_xd})
    endforeach()
    string(REPLACE ";" "," _cd "${_cd}")
    string(REPLACE ";" "," _tcd "${_tcd}")
    if(NOT _tcd)
      set(_tcd "-")
    endif()
    string(APPEND _text "${m}|${_dir}|${_cd}|${_tcd}\n")
  endforeach()
  file(WRITE ${FILE} "${_text}")
endfunction()

# suite_add_tests(<target> SOURCES ... LIBS ...)
# One GoogleTest executable per area; the shared main and test doubles come from suite_testsupport.
function(suite_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE suite_testsupport ${ARG_LIBS})
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# suite_add_locale_runs(<target> [FILTER <gtest filter>])
# Runs a test program's tests (all, or those of the filter) once more under the C and once under
# the German system locale, one CTest case each (<target>@C, <target>@de_DE.UTF-8): the suite's
# own texts must come out the same whatever the machine's locale.
function(suite_add_locale_runs target)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  set(filter)
  if(ARG_FILTER)
    set(filter --gtest_filter=${ARG_FILTER})
  endif()
  foreach(locale C de_DE.UTF-8)
    add_test(NAME ${target}@${locale} COMMAND ${target} ${filter})
    set_tests_properties(${target}@${locale} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${locale};LANG=${locale}")
  endforeach()
endfunction()

# suite_make_db(<target> DB <output file> SCRIPTS <sql files...>)
# Builds a SQLite database from schema and demo data scripts at build time.
function(suite_make_db target)
  cmake_parse_arguments(ARG "" "DB" "SCRIPTS" ${ARGN})
  get_filename_component(db_dir ${ARG_DB} DIRECTORY)
  add_custom_command(OUTPUT ${ARG_DB}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${db_dir}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ARG_DB}
    COMMAND sqlrun ${ARG_DB} ${ARG_SCRIPTS}
    DEPENDS sqlrun ${ARG_SCRIPTS}
    COMMENT "Building ${ARG_DB}")
  add_custom_target(${target} ALL DEPENDS ${ARG_DB})
endfunction()

# suite_copy_files(<target> DEST <folder> FILES <files...>)
function(suite_copy_files target)
  cmake_parse_arguments(ARG "" "DEST" "FILES" ${ARGN})
  set(outs)
  foreach(f ${ARG_FILES})
    get_filename_component(name ${f} NAME)
    add_custom_command(OUTPUT ${ARG_DEST}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_DEST}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${ARG_DEST}/${name}
      DEPENDS ${f})
    list(APPEND outs ${ARG_DEST}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outs})
endfunction()

# suite_add_program(<program> SOURCES <units...> LIBS <libraries...>)
# A library <program>_lib with every unit, and the executable (from <program>.cpp, which holds
# main()) in the program's ready-to-run folder ${SUITE_RUN_DIR}/<program>.
function(suite_add_program program)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${program}_lib STATIC ${ARG_SOURCES})
  target_include_directories(${program}_lib PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${program}_lib PUBLIC ${ARG_LIBS} Qt6::Widgets)
  add_executable(${program} ${program}.cpp)
  target_link_libraries(${program} PRIVATE ${program}_lib)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_RUN_DIR}/${program})
endfunction()

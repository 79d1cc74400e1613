# The Windows viewer of a mingw-w64 cross-build (make test builds it in build-windows/
# and names it here), run under wine on a virtual display of its own. wine keeps its
# prefix beside the program, in the cross-build's tree.
set(SPOTSCENE_WINDOWS_VIEWER "" CACHE FILEPATH "spotscene.exe of a Windows cross-build, for the wine test")
if(SPOTSCENE_WINDOWS_VIEWER)
  # Debian's wine64 keeps its programs out of PATH.
  find_program(WINE64 NAMES wine64 PATHS /usr/lib/wine)
  find_program(WINESERVER NAMES wineserver PATHS /usr/lib/wine)
  if(NOT WINE64 OR NOT WINESERVER)
    message(FATAL_ERROR "SPOTSCENE_WINDOWS_VIEWER is set but wine64 is not installed")
  endif()
  get_filename_component(windows_dir "${SPOTSCENE_WINDOWS_VIEWER}" DIRECTORY)
  add_spotscene_test(wine_viewer XVFB
    SOURCES wine_viewer_test.cpp ${PROCESS_DRIVING} ${LAB_WINDOW}
    LIBS spotscene_lab_core
    DEFINES WINDOWS_VIEWER="${SPOTSCENE_WINDOWS_VIEWER}" WINE="${WINE64}" WINESERVER="${WINESERVER}")
  # The lab, where the cross-build has it (Dear ImGui built for Windows), is started once too.
  if(EXISTS "${windows_dir}/spotscene_lab.exe")
    target_compile_definitions(wine_viewer PRIVATE WINDOWS_LAB="${windows_dir}/spotscene_lab.exe")
  endif()
  set_tests_properties(wine_viewer PROPERTIES
    ENVIRONMENT "WINEPREFIX=${windows_dir}/wineprefix;WINEDEBUG=-all"
    TIMEOUT 900)
endif()

# Configuring without GoogleTest builds the viewer and says once that the tests are
# skipped (not in the sanitizer build: once is enough).
if(NOT SPOTSCENE_SANITIZE)
  add_test(NAME configure_without_gtest
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/configure_without_gtest.sh ${PROJECT_SOURCE_DIR})
endif()

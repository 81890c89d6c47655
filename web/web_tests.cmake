# Tests of the web build (build-web/, made by scripts/web), registered where Chromium is
# installed. Each skips (status 77) while the web build is missing.
find_program(WILDCARGO_CHROMIUM NAMES chromium chromium-browser)
find_program(WILDCARGO_NODE NAMES node nodejs)
if(NOT WILDCARGO_CHROMIUM OR NOT WILDCARGO_NODE)
  return()
endif()
set(wildcargo_web_dir ${PROJECT_SOURCE_DIR}/build-web)
add_test(NAME WebBuild.BrowserPlaysLevelOneByTouchAndKeepsTheSaves
         COMMAND ${WILDCARGO_NODE} ${PROJECT_SOURCE_DIR}/tests/web/browser_test.js
                 ${wildcargo_web_dir})
add_test(NAME WebBuild.NodeAutoplayMatchesTheDesktopTraces
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/web/same_traces.py
                 ${wildcargo_web_dir} $<TARGET_FILE:wildcargo>)
set_tests_properties(WebBuild.BrowserPlaysLevelOneByTouchAndKeepsTheSaves
                     WebBuild.NodeAutoplayMatchesTheDesktopTraces
                     PROPERTIES SKIP_RETURN_CODE 77 LABELS "web;slow"
                     ENVIRONMENT "WILDCARGO_CHROMIUM=${WILDCARGO_CHROMIUM}")
set_tests_properties(WebBuild.BrowserPlaysLevelOneByTouchAndKeepsTheSaves PROPERTIES TIMEOUT 1800)
set_tests_properties(WebBuild.NodeAutoplayMatchesTheDesktopTraces PROPERTIES TIMEOUT 1800)

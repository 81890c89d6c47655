# The phone's side of the web build. The first download stays small: no textures (the game makes
# each from its recipe when it is first drawn), and the levels' files are left out of the
# preloaded data, for the page to fetch when a level is chosen (web/phone.js). web/phone.js and
# web/phone.css go beside the page with its other scripts (web.cmake).
#
# Gives WILDCARGO_PHONE_PRELOAD: the --preload-file option for the game's content.
set(phone_stage ${CMAKE_BINARY_DIR}/phone-content)
file(GLOB_RECURSE phone_content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${phone_stage}/stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/content -DSTAGE=${phone_stage}
          -DLEVELS=${CMAKE_BINARY_DIR}/levels -P ${PROJECT_SOURCE_DIR}/web/phone_stage.cmake
  DEPENDS ${phone_content_files} ${PROJECT_SOURCE_DIR}/web/phone_stage.cmake
  COMMENT "Splitting the levels' files from the preloaded content")
add_custom_target(wildcargo_phone_content DEPENDS ${phone_stage}/stamp)
add_dependencies(wildcargo wildcargo_phone_content)
set_property(TARGET wildcargo APPEND PROPERTY LINK_DEPENDS ${phone_stage}/stamp)
set(WILDCARGO_PHONE_PRELOAD "SHELL:--preload-file ${phone_stage}/content@/share/wildcargo")

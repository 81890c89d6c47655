# cmake -DSOURCE=content -DSTAGE=dir -DLEVELS=dir -P phone_stage.cmake
# Copies the content to STAGE/content without levels/level*.json, which go to LEVELS with an
# index.json of their names and sizes (what the page fetches, and how much of it there is).
file(REMOVE_RECURSE ${STAGE}/content ${LEVELS})
file(MAKE_DIRECTORY ${STAGE} ${LEVELS})
file(COPY ${SOURCE}/ DESTINATION ${STAGE}/content)
file(GLOB level_files ${STAGE}/content/levels/level*.json)
set(entries)
foreach(file IN LISTS level_files)
  get_filename_component(name ${file} NAME)
  file(RENAME ${file} ${LEVELS}/${name})
  file(SIZE ${LEVELS}/${name} size)
  list(APPEND entries "{\"name\": \"${name}\", \"size\": ${size}}")
endforeach()
list(JOIN entries ",\n " joined)
file(WRITE ${LEVELS}/index.json "[${joined}]\n")
file(TOUCH ${STAGE}/stamp)

# Compiler settings of the web build (emscripten 3.1.6): threads and C++ exceptions everywhere,
# headers that libc++ 13 lacks, and SDL2 as the static library built for the page.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# Memory must grow with threads on: the linker's note that this slows JavaScript's view of the
# heap is known and accepted.
add_link_options(-Wno-pthreads-mem-growth)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
set(wildcargo_library_sdl SDL2::SDL2-static)

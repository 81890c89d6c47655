# The web build's toolchain and libraries, shared by scripts/web, .ci/run and the benches.
# Sourced after scripts/lib.sh.

WEB_PACKAGES=(emscripten chromium nodejs python3 cmake pkg-config libstb-dev nlohmann-json3-dev
              fonts-dejavu-core dpkg-dev xz-utils)
WEB_CACHE=${WILDCARGO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wildcargo-web}
# The flags every library and the game compile with: threads, C++ exceptions, and no fused
# multiply-add, so that float results match the desktop's.
WEB_CFLAGS="-O2 -pthread -fexceptions -ffp-contract=off"

# Debian's emscripten asks for its JavaScript modules where Debian's node keeps them; another
# node on PATH would not find them.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

web_log() { echo "web: $*" >&2; }

install_web_packages() {
  local missing=() pkg
  for pkg in "${WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  # Debian's nodejs is enough; a node from elsewhere already on PATH stands in for it.
  if command -v node >/dev/null; then
    missing=("${missing[@]/nodejs}")
  fi
  local wanted=()
  for pkg in "${missing[@]}"; do [ -n "$pkg" ] && wanted+=("$pkg"); done
  [ ${#wanted[@]} -eq 0 ] && return 0
  web_log "installing ${wanted[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${wanted[@]}" >&2 ||
    { $sudo apt-get update >&2 &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${wanted[@]}" >&2; }
}

# The archive the system's apt already uses for bookworm, as a deb-src line of our own.
web_source_line() {
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  fi
  echo "deb-src ${uri:-http://deb.debian.org/debian} bookworm main"
}

# Fetches the source packages into $1 through a private apt configuration: a sources list, lists
# and cache of its own; the system's apt sources are left alone.
web_fetch_sources() {
  local dir=$1 apt=$1/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  web_source_line > "$apt/sources.list"
  local opts=(-o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts=-
              -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Get::Only-Source=true)
  web_log "fetching the bullet, libsdl2 and imgui source packages"
  apt-get -qq "${opts[@]}" update >&2
  (cd "$dir" && apt-get -qq "${opts[@]}" source --download-only bullet libsdl2 imgui >&2)
  (cd "$dir" && for t in bullet_*.orig.tar.* libsdl2_*.orig.tar.* imgui_*.orig.tar.*; do tar xf "$t"; done)
  (cd "$dir" && ls *.dsc) > "$dir/versions.txt"
}

web_build_bullet() {
  local src=$1 work=$2 prefix=$3
  emcmake cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" >/dev/null
  cmake --build "$work" -j "$(nproc)" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet" "$prefix/lib/pkgconfig"
  (cd "$src/src" && find . \( -name '*.h' -o -name '*.hpp' \) -exec cp --parents {} "$prefix/include/bullet/" \;)
  cp "$work"/src/*/lib{BulletDynamics,BulletCollision,LinearMath}.a "$prefix/lib/"
  printf 'prefix=%s\nName: bullet\nDescription: Bullet (wasm)\nVersion: 3.24\nLibs: -L${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath\nCflags: -I${prefix}/include/bullet\n' \
    "$prefix" > "$prefix/lib/pkgconfig/bullet.pc"
}

web_build_sdl() {
  local src=$1 work=$2 prefix=$3
  emcmake cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON \
    -DCMAKE_C_FLAGS="$WEB_CFLAGS" >/dev/null
  cmake --build "$work" -j "$(nproc)" >/dev/null
  cmake --install "$work" >/dev/null
}

# Dear ImGui as Debian builds it (stb from libstb-dev), stb's implementations, nlohmann's headers.
web_build_imgui() {
  local src=$1 work=$2 prefix=$3
  mkdir -p "$work" "$prefix/include/imgui/backends" "$prefix/include/stb" "$prefix/share/cmake"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_TRUETYPE_IMPLEMENTATION\n#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n#include <stb_rect_pack.h>\n#include <stb_truetype.h>\n' \
    > "$work/stb_impl.c"
  # shellcheck disable=SC2086
  emcc $WEB_CFLAGS -I"$prefix/include/stb" -c "$work/stb_impl.c" -o "$work/stb_impl.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb_impl.o"
  local f pids=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib; do
    # shellcheck disable=SC2086
    em++ $WEB_CFLAGS -I"$src" -I"$prefix/include" -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION \
      '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>' -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION \
      '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>' -c "$src/$f.cpp" -o "$work/$(basename "$f").o" &
    pids+=($!)
  done
  for f in "${pids[@]}"; do wait "$f"; done
  emar rcs "$prefix/lib/libimgui.a" "$work"/imgui*.o
  cp "$src"/*.h "$src"/misc/cpp/*.h "$prefix/include/imgui/"
  cp "$src"/backends/*.h "$prefix/include/imgui/backends/"
  printf 'prefix=%s\nName: imgui\nDescription: imgui (wasm)\nVersion: 1.86\nRequires: stb\nLibs: -L${prefix}/lib -limgui\nCflags: -I${prefix}/include/imgui\n' \
    "$prefix" > "$prefix/lib/pkgconfig/imgui.pc"
  printf 'prefix=%s\nName: stb\nDescription: stb (wasm)\nVersion: 0.0\nLibs: -L${prefix}/lib -lstb\nCflags: -I${prefix}/include/stb\n' \
    "$prefix" > "$prefix/lib/pkgconfig/stb.pc"
  # WebGL 2 is OpenGL ES 3 to emscripten: no library to link.
  printf 'Name: glesv2\nDescription: OpenGL ES 3 as WebGL 2 (emscripten)\nVersion: 3.0\nLibs:\nCflags:\n' \
    > "$prefix/lib/pkgconfig/glesv2.pc"
}

# Prints the prefix of the built libraries, building them first unless the cache has them for
# this compiler and this recipe.
web_libraries() {
  local key
  key=$( { dpkg-query -W -f='${Version}' emscripten 2>/dev/null; echo "$WEB_CFLAGS";
           sed -n '/^web_fetch_sources()/,/^web_libraries()/p' "$ROOT/scripts/web-libs.sh"; } |
         sha256sum | cut -c1-16)
  local home=$WEB_CACHE/libs-$key
  if [ -f "$home/done" ]; then
    web_log "libraries from the cache: $home ($(tr '\n' ' ' < "$home/versions.txt"))"
    echo "$home/prefix"
    return 0
  fi
  rm -rf "$home"
  mkdir -p "$home/src" "$home/work" "$home/prefix/lib/pkgconfig"
  local start=$SECONDS
  web_fetch_sources "$home/src"
  cp "$home/src/versions.txt" "$home/versions.txt"
  web_log "building Bullet"
  web_build_bullet "$(echo "$home"/src/bullet3-*)" "$home/work/bullet" "$home/prefix"
  web_log "building SDL2 (its configure takes a few minutes)"
  web_build_sdl "$(echo "$home"/src/SDL2-*)" "$home/work/sdl" "$home/prefix"
  web_log "building Dear ImGui and stb"
  web_build_imgui "$(echo "$home"/src/imgui-*)" "$home/work/imgui" "$home/prefix"
  rm -rf "$home/work" "$home/src"
  touch "$home/done"
  web_log "libraries built in $((SECONDS - start)) s into $home"
  echo "$home/prefix"
}

# Configures and builds the game into $2 against the libraries in $1.
web_configure_and_build() {
  local prefix=$1 out=$2
  # Build-time tools (the texture writer) run under node; node 18 and later must not fetch the
  # .wasm with fetch(), which cannot read files.
  emcmake cmake -S "$ROOT" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DWILDCARGO_BENCH=OFF -DWILDCARGO_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
  cmake --build "$out" -j "$(nproc)" --target wildcargo wildcargo_node
}

# The browser tests' DevTools client (puppeteer-core 23, the last for Node 20), installed from
# npm into the cache, never into the source tree; prints its node_modules folder.
web_node_modules() {
  local dir=$WEB_CACHE/node
  if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ]; then
    web_log "installing puppeteer-core into $dir"
    mkdir -p "$dir"
    npm install --silent --no-audit --no-fund --prefix "$dir" puppeteer-core@23 >&2
  fi
  echo "$dir/node_modules"
}

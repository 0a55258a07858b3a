# WebAssembly with Debian's emscripten (3.1.6). Programs and tests run on this machine under Node; the page's
# module (web/) is linked for the browser. The vector kernels take their generic path, which becomes 128-bit
# WebAssembly SIMD; no relaxed SIMD and no fused multiply-add, so every float is the one the other builds give.
# GLEM_TARGET_PREFIX names a folder with GoogleTest built for WebAssembly and the header-only CLI11, which
# scripts/web.sh fills before the first configure.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(GLEM_TARGET_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${GLEM_TARGET_PREFIX})
endif()
get_filename_component(GLEM_WEB_COMPAT ${CMAKE_CURRENT_LIST_DIR}/../../web/compat ABSOLUTE)
# C++ exceptions as WebAssembly's own (CLI11 and the allocation checks throw), which cost nothing until one is
# thrown; the compat folder adds what the C++ library lacks (std::bit_cast).
set(CMAKE_CXX_FLAGS_INIT "-msimd128 -fwasm-exceptions -isystem ${GLEM_WEB_COMPAT}")
set(CMAKE_C_FLAGS_INIT "-msimd128")
# Programs for Node: one .js file with the WebAssembly inside (Node 18 and later cannot fetch a .wasm file
# beside it), the host's files and environment reached directly, memory that grows up to 4 GB as a native
# program's would.
set(GLEM_NODE_LINK_FLAGS "-fwasm-exceptions -sSINGLE_FILE=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 \
-sMAXIMUM_MEMORY=4GB -sEXIT_RUNTIME=1 --pre-js ${CMAKE_CURRENT_LIST_DIR}/../../web/NodeEnvironment.js")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${GLEM_NODE_LINK_FLAGS}")

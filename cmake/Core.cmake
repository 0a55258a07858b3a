# The toolkit-free core: common helpers, scene, samples and network, each folder listing its own
# sources. It never links Qt. The main build and the fuzz build both include this file, so the fuzz
# harnesses test the very library the programs link, with the same warnings.
#   GLEM_ROOT: the source tree's root folder.

# Warnings are ours to see, not something a consumer of the targets inherits.
add_library(glem_warnings INTERFACE)
target_compile_options(glem_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

add_library(glem_core STATIC)
target_include_directories(glem_core PUBLIC ${GLEM_ROOT})
target_link_libraries(glem_core PRIVATE glem_warnings)
foreach(folder common scene samples net)
  add_subdirectory(${GLEM_ROOT}/${folder} ${CMAKE_BINARY_DIR}/core/${folder})
endforeach()

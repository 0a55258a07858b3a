# Checks that the folders depend one way only:
# - the core's folders in the order common, scene, samples, net: a source of one folder may include
#   headers of its own folder and of the folders before it, never of one after it;
# - the network library's own files (the neurons, layers, network, its file, parameters and kernels)
#   include neither scene/ nor samples/: only the recognition system beside them joins the network to
#   the sensor and the sample set;
# - a layer does not include the network it is part of (net/Layer.* never includes net/NetBP.h);
# - the platform layer (common/platform/) includes of common/ only its own folder, the file errors and the
#   asserts: the text files, the number text and the scanner stand above it;
# - the dialogs in a forms/ folder never include app/, and the root forms/ folder, which every window and
#   dialog shares, includes neither app/ nor another folder's dialogs.
#   cmake -DGLEM_ROOT=<source root> -P CoreDependencies.cmake
cmake_minimum_required(VERSION 3.25)
set(order common scene samples net)
# The recognition system's files in net/, which may include the sensor and the sample set.
set(recognitionFiles RecognitionSystem RecognitionNet RecognitionReading DecisionMap Evaluation StartupSettings
                     TrainingSession)
set(broken 0)

function(refuse source line why)
  message(NOTICE "${source}: ${why}: ${line}")
  set(broken 1 PARENT_SCOPE)
endfunction()

# The project's own includes of a source: the lines of the form #include "folder/...".
function(project_includes source result)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

foreach(folder ${order})
  list(FIND order ${folder} rank)
  file(GLOB_RECURSE sources ${GLEM_ROOT}/${folder}/*.h ${GLEM_ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    if(source MATCHES "/forms/")
      continue()
    endif()
    get_filename_component(stem ${source} NAME_WE)
    project_includes(${source} includes)
    foreach(line ${includes})
      string(REGEX MATCH "\"([A-Za-z_]+)/([^\"]*)\"" ignored "${line}")
      set(included ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      list(FIND order ${included} includedRank)
      if(includedRank GREATER rank)
        refuse(${source} "${line}" "${folder}/ must not include ${included}/")
      elseif(folder STREQUAL "net" AND (included STREQUAL "scene" OR included STREQUAL "samples"))
        list(FIND recognitionFiles ${stem} recognition)
        if(recognition EQUAL -1)
          refuse(${source} "${line}" "the network library must not include ${included}/")
        endif()
      endif()
      set(platformMay "^(platform/|FileError\\.h$|Assert\\.h$)")
      if(source MATCHES "/common/platform/[^/]+$" AND included STREQUAL "common" AND NOT header MATCHES "${platformMay}")
        refuse(${source} "${line}" "the platform layer must not include what stands above it")
      endif()
      if(source MATCHES "/net/Layer\\.(h|cpp)$" AND included STREQUAL "net" AND header STREQUAL "NetBP.h")
        refuse(${source} "${line}" "a layer must not include the network")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every forms/ folder: the root's and those of the parts, one level down.
file(GLOB parts LIST_DIRECTORIES true ${GLEM_ROOT}/*)
set(formSources)
foreach(folder ${GLEM_ROOT} ${parts})
  if(IS_DIRECTORY ${folder}/forms)
    file(GLOB sources ${folder}/forms/*.h ${folder}/forms/*.cpp)
    list(APPEND formSources ${sources})
  endif()
endforeach()
foreach(source ${formSources})
  file(RELATIVE_PATH relative ${GLEM_ROOT} ${source})
  project_includes(${source} includes)
  foreach(line ${includes})
    if(line MATCHES "\"app/")
      refuse(${source} "${line}" "a dialog must not include app/")
    elseif(relative MATCHES "^forms/" AND line MATCHES "\"[A-Za-z_]+/forms/")
      refuse(${source} "${line}" "what the forms share must not include their dialogs")
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "The folders depend on each other the wrong way round.")
endif()

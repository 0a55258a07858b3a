# Checks the dependency check itself on small trees: a tree whose includes all go the allowed way passes,
# and the same tree with one include the wrong way round fails with the reason for that include.
#   cmake -DCHECK=<CoreDependencies.cmake> -DWORK=<empty folder to build the trees in> -P CoreDependenciesTest.cmake
cmake_minimum_required(VERSION 3.25)

# The allowed includes, one of each kind: "source|header".
set(allowed
    "scene/Peg.cpp|common/Types.h"
    "common/platform/PosixFiles.cpp|common/FileError.h"
    "common/platform/PosixFiles.cpp|common/platform/Interrupt.h"
    "common/TextFile.cpp|common/platform/Files.h"
    "net/NetBP.cpp|net/Layer.h"
    "net/Layer.cpp|net/Kernels.h"
    "net/RecognitionSystem.cpp|scene/ForceSensor.h"
    "net/Evaluation.cpp|samples/LearnPattern.h"
    "net/forms/Autolearn.cpp|forms/FormFrame.h"
    "net/forms/Autolearn.cpp|net/RecognitionSystem.h"
    "samples/forms/Learn.cpp|scene/Peg.h"
    "app/Main.cpp|net/forms/Autolearn.h"
    "app/Main.cpp|forms/ProgramCaption.h")
# One wrong include each, and the reason the check gives: "source|header|reason".
set(refused
    "common/Random.cpp|scene/Peg.h|common/ must not include scene/"
    "samples/LearnPattern.cpp|net/NetBP.h|samples/ must not include net/"
    "common/platform/PosixFiles.cpp|common/TextFile.h|the platform layer must not include what stands above it"
    "common/platform/Files.h|common/TextScanner.h|the platform layer must not include what stands above it"
    "net/Layer.cpp|net/NetBP.h|a layer must not include the network"
    "net/Layer.h|net/NetBP.h|a layer must not include the network"
    "net/Neuron.cpp|scene/Peg.h|the network library must not include scene/"
    "net/NetFile.cpp|samples/LearnPattern.h|the network library must not include samples/"
    "net/kernels/Forward.h|scene/ForceSensor.h|the network library must not include scene/"
    "net/forms/Autolearn.cpp|app/FileMessages.h|a dialog must not include app/"
    "samples/forms/Learn.h|app/FormFrame.h|a dialog must not include app/"
    "forms/FormFrame.cpp|app/Main.h|a dialog must not include app/"
    "forms/FormFrame.cpp|net/forms/Autolearn.h|what the forms share must not include their dialogs")

function(add_include root source header)
  file(APPEND ${root}/${source} "#include \"${header}\"\n")
endfunction()

# Builds a tree of the allowed includes in root, runs the check on it and leaves its status and errors.
function(check_tree root extra status errors)
  file(REMOVE_RECURSE ${root})
  foreach(entry ${allowed} ${extra})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    add_include(${root} ${source} ${header})
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DGLEM_ROOT=${root} -P ${CHECK} RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_VARIABLE text)
  set(${status} ${result} PARENT_SCOPE)
  set(${errors} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
check_tree(${WORK}/allowed "" status errors)
if(NOT status EQUAL 0)
  message(SEND_ERROR "a tree of allowed includes was refused:\n${errors}")
  math(EXPR failures "${failures} + 1")
endif()

set(index 0)
foreach(case ${refused})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 source)
  list(GET parts 1 header)
  list(GET parts 2 reason)
  check_tree(${WORK}/refused-${index} "${source}|${header}" status errors)
  if(status EQUAL 0)
    message(SEND_ERROR "${source} including ${header} passed the check")
    math(EXPR failures "${failures} + 1")
  elseif(NOT errors MATCHES "${source}: ${reason}: ")
    message(SEND_ERROR "${source} including ${header} was refused without \"${reason}\":\n${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} cases of the dependency check went wrong")
endif()

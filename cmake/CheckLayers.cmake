# Checks that no file includes a header of a layer above its own.
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Exits with an error listing every offending include.

# The layers: a folder, then the folders its files may include besides their
# own. A file belongs to the longest folder that holds it; "*" allows any.
set(LUMO_LAYERS
  "platform/base|"
  "platform/kernel|platform/base"
  "platform/user|platform/base platform/kernel"
  "platform/shell|platform/base platform/kernel"
  "platform/gdi|platform/base platform/kernel"
  "platform/display|platform/base platform/kernel platform/user platform/gdi"
  "platform/controls|platform/base platform/kernel platform/user platform/gdi"
  "platform/dialogs|platform/base platform/kernel platform/user platform/gdi platform/controls platform/display platform/shell"
  "platform/system|platform/base platform/kernel platform/user platform/gdi platform/shell"
  "framework|platform"
  "skin|platform"
  "common|platform/base"
  "engine|common framework platform"
  "encoder|common platform/base platform/kernel platform/user"
  "ui|common engine framework platform"
  "res|common framework platform"
  "app|common engine ui res framework skin platform"
  "tools|*"
  "tests|*"
  "bench|*"
  "fuzz|*")

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

# The layer of a path relative to ROOT, or "" when no layer holds it.
function(layer_of path result)
  set(best "")
  foreach(entry ${LUMO_LAYERS})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    if((path MATCHES "^${folder}/") AND length GREATER bestLength)
      set(best "${folder}")
    endif()
  endforeach()
  set(${result} "${best}" PARENT_SCOPE)
endfunction()

function(allowed_of layer result)
  foreach(entry ${LUMO_LAYERS})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    if(folder STREQUAL layer)
      list(LENGTH parts count)
      set(allowed "")
      if(count GREATER 1)
        list(GET parts 1 allowed)
        separate_arguments(allowed)
      endif()
      set(${result} "${allowed}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
set(faults "")
foreach(source ${sources})
  if(source MATCHES "^build")
    continue()
  endif()
  layer_of("${source}" layer)
  if(layer STREQUAL "")
    list(APPEND faults "${source}: in no layer of the table")
    continue()
  endif()
  allowed_of("${layer}" allowed)
  if("*" IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    # Library headers that only their wrapping .cpp files may see.
    if(source MATCHES "\\.h$" AND line MATCHES "<(X11/|ft2build|freetype|fontconfig/|libav|libsw|png\\.h)")
      list(APPEND faults "${source}: ${line} (only a .cpp file wraps this library)")
    endif()
    if(NOT line MATCHES "\"([a-z]+/[^\"]*)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    layer_of("${included}" target)
    if(target STREQUAL "" OR target STREQUAL layer)
      continue()
    endif()
    set(ok FALSE)
    foreach(prefix ${allowed})
      if(target STREQUAL prefix OR target MATCHES "^${prefix}/")
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND faults "${source}: includes ${included} (layer ${layer} may not use ${target})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Layering broken:\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "Layering holds (${count} files)")

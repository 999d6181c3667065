# Runs the folder check on small generated trees, one per case, and fails unless each case ends as its table
# row says: "" passes, anything else must fail with that text in the failure.
#   cmake -DCHECK_SCRIPT=<CheckFolderDependencies.cmake> -DWORK_DIR=<scratch folder> -P FolderDependencyCases.cmake
cmake_minimum_required(VERSION 3.25)

set(errors "")

# drav_case(name expected FILES file[=include,...]... TARGETS target=folder[=link,...]...)
# A target named p* is a program, any other a library.
function(drav_case name expected)
  cmake_parse_arguments(ARG "" "" "FILES;TARGETS" ${ARGN})
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(entry ${ARG_FILES})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 path)
    set(text "// ${path}\n")
    list(LENGTH parts count)
    if(count GREATER 1)
      list(GET parts 1 includes)
      string(REPLACE "," ";" includes "${includes}")
      foreach(include ${includes})
        string(APPEND text "#include \"${include}\"\n")
      endforeach()
    endif()
    file(WRITE "${root}/src/${path}" "${text}")
  endforeach()
  set(libraries "")
  set(programs "")
  set(links "")
  foreach(entry ${ARG_TARGETS})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 folder)
    set(targetLinks "")
    list(LENGTH parts count)
    if(count GREATER 2)
      list(GET parts 2 targetLinks)
      string(REPLACE "," " " targetLinks "${targetLinks}")
    endif()
    if(target MATCHES "^p")
      list(APPEND programs ${target})
    else()
      list(APPEND libraries ${target})
    endif()
    string(APPEND links "set(DRAV_TARGET_FOLDERS_${target} ${folder})\nset(DRAV_TARGET_LINKS_${target} ${targetLinks})\n")
  endforeach()
  file(WRITE "${root}/links.cmake" "set(DRAV_LIBRARIES ${libraries})\nset(DRAV_PROGRAMS ${programs})\n${links}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${root}/src -DLINKS_FILE=${root}/links.cmake -P "${CHECK_SCRIPT}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(errors "${errors}  ${name}: should pass, failed with:\n${output}\n" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(errors "${errors}  ${name}: should fail with \"${expected}\", passed\n" PARENT_SCOPE)
  else()
    string(FIND "${flat}" "${expected}" at)
    if(at EQUAL -1)
      set(errors "${errors}  ${name}: should fail with \"${expected}\", failed with:\n${output}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# A layered tree: c reaches a through b, a program on top.
drav_case(layered ""
  FILES "a/A.h" "a/A.cpp=a/A.h" "b/B.h=a/A.h" "c/C.cpp=b/B.h,a/A.h" "app/main.cpp=c/C.h"
  TARGETS "la=a" "lb=b=la" "lc=c=lb" "prog=app=lc")
drav_case(include_not_linked "c/C.cpp includes b/B.h, but lc does not link lb"
  FILES "a/A.h" "b/B.h" "c/C.cpp=a/A.h,b/B.h"
  TARGETS "la=a" "lb=b" "lc=c=la")
drav_case(include_of_a_higher_folder "a/A.cpp includes b/B.h, but la does not link lb"
  FILES "a/A.cpp=b/B.h" "b/B.cpp=a/A.h"
  TARGETS "la=a" "lb=b=la")
drav_case(folders_include_each_other "folders a and b include each other"
  FILES "a/A.cpp=b/B.h" "b/B.cpp=a/A.h"
  TARGETS "la=a=lb" "lb=b=la")
drav_case(cycle_of_three "the includes between these folders run in a cycle: a, b, c "
  FILES "a/A.cpp=b/B.h,e/E.h" "b/B.cpp=c/C.h" "c/C.cpp=a/A.h" "d/D.cpp=a/A.h" "e/E.h"
  TARGETS "la=a=lb,le" "lb=b=lc" "lc=c=la" "ld=d=la" "le=e")
drav_case(link_never_included "lb links la, but none of its files includes its headers"
  FILES "a/A.h" "b/B.cpp"
  TARGETS "la=a" "lb=b=la")
drav_case(folder_of_no_target "folder c holds sources of no target (c/C.cpp)"
  FILES "a/A.h" "c/C.cpp=a/A.h"
  TARGETS "la=a")
drav_case(two_libraries_in_a_folder "folder a is built by more than one library: la;lx"
  FILES "a/A.h"
  TARGETS "la=a" "lx=a")

if(errors)
  message(FATAL_ERROR "The folder check did not end as expected:\n${errors}")
endif()
message(STATUS "The folder check passes the layered tree and fails each broken one")

# One static library per subsystem folder, made of every .cpp file in it.
# Adding a file needs no edit here: the globs are re-read at build time.
function(vorn_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  set(target vorn_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    foreach(dep IN LISTS ARGN)
      target_link_libraries(${target} PUBLIC vorn_${dep})
    endforeach()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    foreach(dep IN LISTS ARGN)
      target_link_libraries(${target} INTERFACE vorn_${dep})
    endforeach()
  endif()
endfunction()

# Links a target against a subsystem whatever kind of library it turned out to be.
function(vorn_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

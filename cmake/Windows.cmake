# Windows: the plug-in as Varnel.dll, which needs no DLL beyond Windows' own,
# and the host stand-in as ArdanisKT.exe, which exports the call-backs from the
# executable itself as the real host does and takes varnel's command line.
set(VARNEL_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

set_target_properties(varnel_plugin PROPERTIES PREFIX "")
target_link_options(varnel_plugin PRIVATE ${VARNEL_STATIC_RUNTIME})

file(GLOB VARNEL_WINDOWS_HOST_SOURCES CONFIGURE_DEPENDS host/stand_in/*.cpp host/cli/*.cpp)
set(VARNEL_HOST_EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/host/stand_in/host_exports.cpp)
list(REMOVE_ITEM VARNEL_WINDOWS_HOST_SOURCES ${VARNEL_HOST_EXPORTS})
add_library(ardanis_host_objects OBJECT ${VARNEL_WINDOWS_HOST_SOURCES})
target_link_libraries(ardanis_host_objects PUBLIC varnel_core)

function(varnel_windows_host target folder)
  add_executable(${target} ${VARNEL_HOST_EXPORTS})
  target_link_libraries(${target} PRIVATE ardanis_host_objects varnel_core)
  target_link_options(${target} PRIVATE ${VARNEL_STATIC_RUNTIME})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ArdanisKT
                                             RUNTIME_OUTPUT_DIRECTORY ${folder})
  add_dependencies(${target} varnel_plugin)
endfunction()

varnel_windows_host(ardanis_host ${CMAKE_BINARY_DIR})
# For the binding's refusal: a host of the right name without ktGetVersionOfArdanisKT.
varnel_windows_host(ardanis_host_without_version ${CMAKE_BINARY_DIR}/without-version)
target_compile_definitions(ardanis_host_without_version PRIVATE ARDANIS_HOST_WITHOUT_VERSION)

install(TARGETS varnel_plugin RUNTIME DESTINATION plugins)
install(TARGETS ardanis_host RUNTIME DESTINATION .)

if(VARNEL_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/wine)
endif()

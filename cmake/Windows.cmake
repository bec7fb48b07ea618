# Windows: the plug-in as Varnel.dll, which needs no DLL beyond Windows' own,
# and the host stand-in as ArdanisKT.exe, which exports the call-backs from the
# executable itself as the real host does and takes varnel's command line.
set(VARNEL_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

set_target_properties(varnel_plugin PROPERTIES PREFIX "")
target_link_options(varnel_plugin PRIVATE ${VARNEL_STATIC_RUNTIME})
# The class members under the Microsoft compiler's names, beside the plain entry points.
target_sources(varnel_plugin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugin/msvc_abi.def)

# Code built as the real host is, by clang for the Microsoft compiler's ABI
# (no exceptions, no type information), and linked into a mingw-w64 executable
# behind a plain C border. Its object is made by a target of its own, so that
# several executables can link it.
find_program(VARNEL_MSVC_CXX NAMES clang++ clang++-14 REQUIRED)
set(VARNEL_MSVC_FLAGS --target=x86_64-pc-windows-msvc -std=c++17 -O2 -fno-exceptions -fno-rtti
    -Wall -Wextra -Wpedantic -Werror -I${CMAKE_CURRENT_SOURCE_DIR})
function(varnel_msvc_object target source)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.obj)
  add_custom_command(OUTPUT ${object}
    COMMAND ${VARNEL_MSVC_CXX} ${VARNEL_MSVC_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source} DEPFILE ${object}.d
    COMMENT "Building ${target}.obj with the Microsoft compiler's ABI" VERBATIM)
  add_custom_target(${target} DEPENDS ${object})
  set_target_properties(${target} PROPERTIES OBJECT_FILE ${object})
endfunction()
function(varnel_link_msvc_object executable target)
  get_target_property(object ${target} OBJECT_FILE)
  add_dependencies(${executable} ${target})
  target_link_libraries(${executable} PRIVATE ${object})
  set_property(TARGET ${executable} APPEND PROPERTY LINK_DEPENDS ${object})
endfunction()
varnel_msvc_object(host_plugin_calls ${CMAKE_CURRENT_SOURCE_DIR}/host/cli/plugin_calls.cpp)

file(GLOB VARNEL_WINDOWS_HOST_SOURCES CONFIGURE_DEPENDS host/stand_in/*.cpp host/cli/*.cpp)
set(VARNEL_HOST_EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/host/stand_in/host_exports.cpp)
list(REMOVE_ITEM VARNEL_WINDOWS_HOST_SOURCES ${VARNEL_HOST_EXPORTS}
     ${CMAKE_CURRENT_SOURCE_DIR}/host/cli/plugin_calls.cpp)
add_library(ardanis_host_objects OBJECT ${VARNEL_WINDOWS_HOST_SOURCES}
            ${VARNEL_VIEW_CONVERSION_SOURCES})
target_link_libraries(ardanis_host_objects PUBLIC varnel_core)

function(varnel_windows_host target folder)
  add_executable(${target} ${VARNEL_HOST_EXPORTS})
  target_link_libraries(${target} PRIVATE ardanis_host_objects varnel_core)
  target_link_options(${target} PRIVATE ${VARNEL_STATIC_RUNTIME})
  varnel_link_msvc_object(${target} host_plugin_calls)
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
# What view's pages are made of, in share\varnel\view beside ArdanisKT.exe, where
# the command looks for them; in the build beside it too.
add_dependencies(ardanis_host varnel_view_assets)
install(FILES ${VARNEL_VIEW_ASSET_FILES} DESTINATION share/varnel/view)
# The manual beside the plug-in, where its help file and ArdanisKT.exe --help name it.
install(DIRECTORY VarnelHelp DESTINATION plugins)
add_custom_command(TARGET varnel_plugin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/VarnelHelp
          $<TARGET_FILE_DIR:varnel_plugin>/VarnelHelp)

if(VARNEL_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/wine)
endif()

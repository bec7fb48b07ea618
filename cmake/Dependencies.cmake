# gifticlib and nifticlib ship no CMake config on Debian: find them by header and library.
find_path(GIFTI_INCLUDE_DIR gifti_io.h PATH_SUFFIXES gifti REQUIRED)
find_path(NIFTI_INCLUDE_DIR nifti1_io.h PATH_SUFFIXES nifti REQUIRED)
find_library(GIFTI_LIBRARY giftiio REQUIRED)
find_library(NIFTI_LIBRARY niftiio REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)

add_library(Gifti::gifti INTERFACE IMPORTED)
target_include_directories(Gifti::gifti INTERFACE ${GIFTI_INCLUDE_DIR} ${NIFTI_INCLUDE_DIR})
if(WIN32)
  # Static libraries there: nifticlib's zlib wrapper comes as a library of its
  # own, and expat's header must not ask for its DLL.
  find_library(ZNZ_LIBRARY znz REQUIRED)
  target_link_libraries(Gifti::gifti INTERFACE ${GIFTI_LIBRARY} ${NIFTI_LIBRARY} ${ZNZ_LIBRARY}
                                               EXPAT::EXPAT ZLIB::ZLIB)
  target_compile_definitions(Gifti::gifti INTERFACE XML_STATIC)
else()
  target_link_libraries(Gifti::gifti INTERFACE ${GIFTI_LIBRARY} ${NIFTI_LIBRARY} EXPAT::EXPAT
                                               ZLIB::ZLIB)
endif()

# The hardening Debian builds its packages with: the compiler and linker
# flags dpkg-buildflags gives with every hardening feature on (fortified libc
# calls, stack protector, read-only relocations bound at start, and a
# position-independent program, which Debian's compiler makes by default).
# Included before the folders so that every library and program is built with
# them, and the Debian package made from the build ("cpack -G DEB") carries
# them.
#
# On by default where dpkg-buildflags is found and the build optimizes, which
# the fortified calls need; off for the sanitizer and fuzzing builds, which
# bring checks of their own. The optimization and debugging flags stay the
# build type's, and file names stay whole in the debugging information.
find_program(TIPOLUX_DPKG_BUILDFLAGS dpkg-buildflags)
set(hardening_default OFF)
if(TIPOLUX_DPKG_BUILDFLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT TIPOLUX_SANITIZE AND NOT TIPOLUX_FUZZ)
    set(hardening_default ON)
endif()
option(TIPOLUX_DEBIAN_HARDENING "Build with the hardening flags of Debian's dpkg-buildflags"
       ${hardening_default})

# tipolux_dpkg_buildflags(<FLAGS> <variable>): the list of one set of flags.
function(tipolux_dpkg_buildflags name variable)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                "DEB_${name}_MAINT_STRIP=-g -O2"
                ${TIPOLUX_DPKG_BUILDFLAGS} --get ${name}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${variable} ${flags} PARENT_SCOPE)
endfunction()

if(TIPOLUX_DEBIAN_HARDENING)
    if(NOT TIPOLUX_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "TIPOLUX_DEBIAN_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
    endif()
    tipolux_dpkg_buildflags(CPPFLAGS preprocessor_flags)
    # Level 3 also checks the calls whose sizes are known only at run time,
    # which is all that the window programs make: at level 2 they carry no
    # fortified call at all. GCC 12 and clang 9 know it.
    if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
       OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 9))
        list(TRANSFORM preprocessor_flags REPLACE "^-D_FORTIFY_SOURCE=2$" "-D_FORTIFY_SOURCE=3")
    endif()
    tipolux_dpkg_buildflags(CXXFLAGS compiler_flags)
    tipolux_dpkg_buildflags(LDFLAGS linker_flags)
    add_compile_options(${preprocessor_flags} ${compiler_flags})
    add_link_options(${linker_flags})
    message(STATUS "Debian hardening: ${preprocessor_flags} ${compiler_flags} ${linker_flags}")
endif()

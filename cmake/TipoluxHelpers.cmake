# tipolux_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
#
# Builds one QtTest executable and registers it with CTest. Every test runs
# headless on the offscreen platform, so no display is needed; labels let the
# test script pick groups (for example the end-to-end tests that need Xvfb).
function(tipolux_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    # Window descriptions are compiled once, by the forms library, which
    # shares the generated headers; tests only include them.
    set_target_properties(${T_NAME} PROPERTIES AUTOUIC OFF)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        LABELS "${T_LABELS}"
        TIMEOUT 300)
endfunction()

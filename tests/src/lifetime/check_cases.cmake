# Builds LaterCalls.cpp once for each case: ALLOWED must build, every other case must fail with its reason.
#   cmake -DCOMPILER=... -DSOURCE=... -DROOT=<the source tree> -P check_cases.cmake
set(refused "pf::BoundCall")
set(pointer "a later call reaches an object only through weak\\(\\) or keep\\(\\)")
set(capture "the function must capture nothing")
set(cases
    "TIMER_THIS=${refused}" "TIMER_EVERY_THIS=${refused}" "DELAYED_THIS=${refused}" "TWEEN_THIS=${refused}"
    "TWEEN_SETTER_THIS=${refused}" "JUGGLER_TWEEN_THIS=${refused}" "FRAMES_THIS=${refused}"
    "FRAMES_REFERENCE=${refused}" "TIMER_SHARED_CAPTURE=${refused}" "HANDED_IN_FUNCTION=${refused}"
    "CURTAIN_THIS=${refused}" "UNOWNED_THIS=${pointer}"
    "UNOWNED_SHARED=${pointer}" "UNOWNED_CAPTURING=${capture}")

set(flags -std=c++20 -fsyntax-only -I${ROOT} -I${ROOT}/src)

execute_process(COMMAND ${COMPILER} ${flags} -DALLOWED ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the allowed forms do not build:\n${errors}")
endif()
message(STATUS "ALLOWED builds")

set(failures "")
foreach(entry IN LISTS cases)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} name)
    math(EXPR start "${split} + 1")
    string(SUBSTRING "${entry}" ${start} -1 reason)
    execute_process(COMMAND ${COMPILER} ${flags} -D${name} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(result EQUAL 0)
        list(APPEND failures "${name} builds")
    elseif(NOT errors MATCHES "${reason}")
        list(APPEND failures "${name} fails for another reason:\n${errors}")
    else()
        message(STATUS "${name} is refused")
    endif()
endforeach()
if(failures)
    string(JOIN "\n" report ${failures})
    message(FATAL_ERROR "${report}")
endif()

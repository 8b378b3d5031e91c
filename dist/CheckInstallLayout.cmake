# Installs the build into a fresh prefix and checks that every file lands where the XDG base
# directories and the manual expect it. Arguments: BUILD, PREFIX, SIZES, MODULE (the window
# module's path below the prefix, empty without the window).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected bin/kalvora share/applications/kalvora.desktop share/mime/packages/kalvora.xml
             share/icons/hicolor/scalable/apps/kalvora.svg share/man/man1/kalvora.1)
if(MODULE)
  list(APPEND expected ${MODULE})
endif()
foreach(size ${SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/kalvora.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/kalvora --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^Kalvora ")
  message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})

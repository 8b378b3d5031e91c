# Warnings for the project's own targets; third-party headers come in as system includes.
add_library(kalvora_warnings INTERFACE)
target_compile_options(kalvora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
  -Woverloaded-virtual -Wimplicit-fallthrough)

# Warnings for the project's own targets; third-party headers come in as
# system includes so that only our code is held to them.
function(hux_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unknown-pragmas)
endfunction()

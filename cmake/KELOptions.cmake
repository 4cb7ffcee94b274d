# Compiler warnings and the sanitizer switch shared by every target of the project.
add_library(kel_options INTERFACE)
target_compile_options(kel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KEL_SANITIZE)
  target_compile_options(kel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kel_options INTERFACE -fsanitize=address,undefined)
endif()
if(KEL_BUILD_FUZZ)
  # The whole platform is instrumented, so that fuzz targets linking it are guided by its coverage.
  target_compile_options(kel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(kel_options INTERFACE -fsanitize=address,undefined)
endif()

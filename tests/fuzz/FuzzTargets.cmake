# The fuzz targets: name and source, one pair per parser. Read by the fuzz build
# (to build them) and by the test build (to run each briefly under ctest).
set(KEL_FUZZ_TARGETS)

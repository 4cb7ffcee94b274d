# The fuzz targets: name and source, one pair per parser. Read by the fuzz build
# (to build them) and by the test build (to run each briefly under ctest).
set(KEL_FUZZ_TARGETS)
list(APPEND KEL_FUZZ_TARGETS "fuzz_feature_switches:switches/FeatureSwitchesFuzzer.cpp")

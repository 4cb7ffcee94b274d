# The fuzz targets: name and source, one pair per parser. Read by the fuzz build
# (to build them) and by the test build (to run each briefly under ctest).
set(KEL_FUZZ_TARGETS)
list(APPEND KEL_FUZZ_TARGETS "fuzz_feature_switches:switches/FeatureSwitchesFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_catalog_file:catalog/KELCatalogFileFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_xml_dom:xml/KELXMLDOMFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_settings_file:settings/KELSettingFileFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_settings_macro:../Platform/Frame/KELSettingsMacroFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_profile:../Platform/Frame/KELProfileFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_widget_input:../Platform/Widgets/KELVidWidgetInputFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_component_file:component/KELComponentFileFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_script_library:../Platform/Script/KELScriptLibraryFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_knw_conversion:../Platform/Units/KELKnwConversionFuzzer.cpp")
list(APPEND KEL_FUZZ_TARGETS "fuzz_number_text:../Preferences/Controls/fuzz/KELNumberTextFuzzer.cpp")

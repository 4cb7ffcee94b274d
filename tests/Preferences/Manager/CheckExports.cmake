# Fails unless the library's dynamic symbols define the manager's entry points.
execute_process(COMMAND ${NM} -DC --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
foreach(entry
    "KELCAfrPreferencesManager::GetPreferencesManager()"
    "KELCAfrPreferencesManager::Build(KELString)"
    "KELCAfrPreferencesManager::DestroyManager(int)"
    "KELCAfrPreferencesManager::SearchIndex(KELUnicodeString&, KELListVal<KELUnicodeString>&)"
    "KELCAfrPreferencesManager::GetSearchHits(KELListVal<KELUnicodeString>&, KELListVal<KELUnicodeString>&, KELListVal<KELUnicodeString>&) const"
    "KELCAfrPreferencesManager::DumpPrefXMLDataToFile(KELUnicodeString const*)"
    "KELAfrPreferencesRegisterClasses"
    "KELAfrPreferencesLastSaveFailure")
  string(FIND "${symbols}" "${entry}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the library does not export ${entry}")
  endif()
endforeach()
message(STATUS "the manager's entry points are exported")

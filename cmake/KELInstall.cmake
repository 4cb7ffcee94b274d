# Install rules and the package config, so that another application can find_package(KELAfrPreferences).
include(CMakePackageConfigHelpers)

install(TARGETS KELPlatform KELAfrPreferences kel_options EXPORT KELAfrPreferencesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KELAfrPreferences)
# ICU's number services, loaded by the platform library from beside it.
install(TARGETS KELNumberFormIcu LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# Headers are installed flat, as the build includes them by bare name.
file(GLOB_RECURSE KEL_PUBLIC_HEADERS CONFIGURE_DEPENDS
  Platform/*.h PlatformContracts/*.h PreferenceControls/*.h PreferenceModel/*.h
  PreferencesManager/*.h PreferenceSearch/*.h PreferenceDump/*.h)
install(FILES ${KEL_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KELAfrPreferences)
install(EXPORT KELAfrPreferencesTargets NAMESPACE KEL::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KELAfrPreferences)
configure_package_config_file(cmake/KELAfrPreferencesConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KELAfrPreferencesConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KELAfrPreferences)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KELAfrPreferencesConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KELAfrPreferencesConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/KELAfrPreferencesConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KELAfrPreferences)

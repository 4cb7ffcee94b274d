# Install rules and the package config, so that another application can find_package(KELAfrPreferences).
include(CMakePackageConfigHelpers)

install(TARGETS KELPlatform kel_options EXPORT KELAfrPreferencesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KELAfrPreferences)
install(DIRECTORY Platform/ PlatformContracts/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KELAfrPreferences
  FILES_MATCHING PATTERN "*.h")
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

# `cmake --install` gives a package for find_package(RK_Engine) with the target RK::Engine.
include(CMakePackageConfigHelpers)

install(EXPORT RK_EngineTargets NAMESPACE RK:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/RK_Engine)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RK_EngineConfig.cmake.in
    ${CMAKE_BINARY_DIR}/RK_EngineConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/RK_Engine)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/RK_EngineConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/RK_EngineConfig.cmake ${CMAKE_BINARY_DIR}/RK_EngineConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/RK_Engine)

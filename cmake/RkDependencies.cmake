# The installed libraries the engine stands on, each found once here.
find_package(OGRE 1.12 REQUIRED COMPONENTS Bites Overlay CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)

# TinyXML's std::string interface.
target_compile_definitions(PkgConfig::TINYXML INTERFACE TIXML_USE_STL)

# Plugin folder of the installed Ogre, written into the plug-in lists we generate.
get_filename_component(RK_OGRE_PLUGIN_DIR "${OGRE_CONFIG_DIR}/.." ABSOLUTE)
if(NOT EXISTS "${RK_OGRE_PLUGIN_DIR}/RenderSystem_GL.so")
    set(RK_OGRE_PLUGIN_DIR "${OGRE_PLUGIN_DIR}")
endif()

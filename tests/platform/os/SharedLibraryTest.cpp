/*
 * Checks how engine file names turn into this system's names, and that a library can be loaded and
 * searched by such a name. RkOsTestModule, built from TestModule.cpp, is the library opened.
 */
#include <rk/os/ChildProcess.h>
#include <rk/os/SharedLibrary.h>

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, EngineNamesMapToThisSystemsFileNames) {
    EXPECT_EQ(rk::os::libraryFileName("RK_Effect.dll"), "libRK_Effect.so");
    // The ending is recognised in either case.
    EXPECT_EQ(rk::os::libraryFileName("Other.DLL"), "libOther.so");
    EXPECT_EQ(rk::os::libraryFileName("Plain"), "libPlain.so");
    // This program has a name of its own; the other one just loses its ending.
    EXPECT_EQ(rk::os::programFileName("DebugConsole.exe"), "rk_debug_console");
    EXPECT_EQ(rk::os::programFileName("tool.exe"), "tool");
}

TEST(SharedLibrary, LoadsFromBesideThePlatformLibraries) {
    std::string reason;
    const auto library = rk::os::SharedLibrary::load("RkOsTestModule.dll", &reason);
    ASSERT_NE(library, nullptr) << reason;
    EXPECT_NE(library->path().find("/libRkOsTestModule.so"), std::string::npos) << library->path();
    const auto answer = library->function<int (*)()>("rkOsTestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

TEST(SharedLibrary, FailuresAreNullWithAReason) {
    std::string reason;
    EXPECT_EQ(rk::os::SharedLibrary::load("NoSuchLibrary.dll", &reason), nullptr);
    // The reason names the mapped file, not the name that was asked for.
    EXPECT_NE(reason.find("libNoSuchLibrary.so"), std::string::npos) << reason;

    const auto library = rk::os::SharedLibrary::load("RkOsTestModule.dll");
    ASSERT_NE(library, nullptr);
    // Emptied, so that the text checked below can only come from the symbol lookup.
    reason.clear();
    EXPECT_EQ(library->symbol("CreateEffectManager", &reason), nullptr);
    EXPECT_FALSE(reason.empty());
}

} // namespace

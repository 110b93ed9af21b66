#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/SharedLibrary.h"

namespace {

using engine::SharedLibrary;

TEST(SharedLibraryTest, MissingLibraryIsAnErrorNamingIt) {
    auto library = SharedLibrary::Open("libpipe-puzzle-not-installed.so.7");
    ASSERT_FALSE(library.ok());
    EXPECT_NE(library.error().find("libpipe-puzzle-not-installed.so.7"), std::string::npos) << library.error();
}

TEST(SharedLibraryTest, BindsWhatTheLibraryHasAndListsWhatItLacks) {
    auto library = SharedLibrary::Open("libc.so.6");
    ASSERT_TRUE(library.ok()) << library.error();
    std::string missing;
    decltype(&std::strlen) length = nullptr;
    decltype(&std::strlen) absent = nullptr;
    EXPECT_TRUE(library.value().Bind(length, "strlen", missing));
    EXPECT_FALSE(library.value().Bind(absent, "pipe_puzzle_no_such_function", missing));
    EXPECT_FALSE(library.value().Bind(absent, "pipe_puzzle_nor_this", missing));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(missing, "pipe_puzzle_no_such_function, pipe_puzzle_nor_this");
}

}  // namespace

/*
 * Checks how SharedLibrary opens a library by file name and looks up functions in it. Open gives a
 * library or an error; Bind fills one function pointer and notes a name it can't find; OpenTable
 * joins both steps and gives either a complete table or an error. The C library, libc.so.6, serves
 * as the one that is present.
 */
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
    // decltype takes the pointer's type from the declaration of strlen, so the call below has the
    // right signature.
    decltype(&std::strlen) length = nullptr;
    decltype(&std::strlen) absent = nullptr;
    EXPECT_TRUE(library.value().Bind(length, "strlen", missing));
    EXPECT_FALSE(library.value().Bind(absent, "pipe_puzzle_no_such_function", missing));
    // A failed Bind leaves the pointer null and adds its name to missing after a comma, so one
    // string can gather the failures of many calls.
    EXPECT_FALSE(library.value().Bind(absent, "pipe_puzzle_nor_this", missing));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(missing, "pipe_puzzle_no_such_function, pipe_puzzle_nor_this");
}

// The whole table or an error: a library that is missing, or lacks one function, gives no table
// and an error naming the file and every function it lacks.
TEST(SharedLibraryTest, OpenTableGivesAWholeTableOrAnErrorNamingWhatFailed) {
    struct Table {
        decltype(&std::strlen) length = nullptr;
        decltype(&std::strlen) other = nullptr;
    };
    struct Case {
        const char* file;
        const char* second;  // the name bound into `other`
        const char* error;   // empty when the table is whole
    };
    const Case cases[] = {
        {"libc.so.6", "strlen", ""},
        {"libc.so.6", "pipe_puzzle_no_such_function", "libc.so.6 lacks pipe_puzzle_no_such_function"},
        {"libpipe-puzzle-not-installed.so.7", "strlen", "cannot load libpipe-puzzle-not-installed.so.7"},
    };
    for (const Case& c : cases) {
        // The results of Bind are ignored here: missing collects the failures, and OpenTable turns
        // a non-empty list into an error.
        auto table = SharedLibrary::OpenTable<Table>(c.file, [&](const SharedLibrary& lib, Table& t, std::string& missing) {
            lib.Bind(t.length, "strlen", missing);
            lib.Bind(t.other, c.second, missing);
        });
        if (c.error[0] == '\0') {
            ASSERT_TRUE(table.ok()) << table.error();
            EXPECT_EQ(table.value().length("four"), 4u);
            EXPECT_EQ(table.value().other("three"), 5u);
        } else {
            ASSERT_FALSE(table.ok()) << c.file << " " << c.second;
            // The expected text is searched for, not compared whole, so the message may say more.
            EXPECT_NE(table.error().find(c.error), std::string::npos) << table.error();
        }
    }
}

}  // namespace

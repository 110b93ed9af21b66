#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/Aes128Cbc.h"
#include "engine/base/CryptoLibrary.h"

namespace {

using engine::Aes128Cbc;
using engine::CryptoLibrary;

TEST(CryptoLibraryTest, OpensOnceAndServesTheCipher) {
    const auto& first = CryptoLibrary::Open();
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(&CryptoLibrary::Open(), &first);
    const std::string key = "0123456789abcdef";
    auto sealed = Aes128Cbc::Encrypt("pipe puzzle", key, key);
    ASSERT_TRUE(sealed.ok()) << sealed.error();
    EXPECT_EQ(sealed.value().size(), 16u);
    auto plain = Aes128Cbc::Decrypt(sealed.value(), key, key);
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain.value(), "pipe puzzle");
    EXPECT_FALSE(Aes128Cbc::Decrypt(sealed.value(), "fedcba9876543210", key).ok());
}

// The game may quit while a thread still uses the crypto library (libcurl's loader starts it): no
// exit handler of the library may free what that thread is using. A process whose thread keeps
// ciphering while the main thread exits ends with status 0, run after run.
TEST(CryptoLibraryTest, ExitWhileAThreadCiphersIsClean) {
    ASSERT_TRUE(CryptoLibrary::Open().ok()) << CryptoLibrary::Open().error();
    for (int run = 0; run < 20; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::atomic<bool> going{false};
            std::thread([&going] {
                const std::string key = "0123456789abcdef";
                const std::string plain(4096, 'p');
                for (;;) {
                    if (!Aes128Cbc::Encrypt(plain, key, key).ok()) {
                        _exit(3);
                    }
                    going.store(true);
                }
            }).detach();
            while (!going.load()) {
                std::this_thread::yield();
            }
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << ": ended by signal " << WTERMSIG(status);
        ASSERT_EQ(WEXITSTATUS(status), 0) << "run " << run;
    }
}

}  // namespace
